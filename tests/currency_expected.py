#!/usr/bin/env python3
"""Prints the expected rows of EveryBuiltinRowHoldsTheOfficialFigureAndConvertsToTheLastDigit
with exact rational arithmetic, independent of the calculator's own code."""
from fractions import Fraction as F
import math

def nearest64(x):
    # nearest value with 64-bit significand, round half even
    assert x > 0
    e = math.floor(math.log2(x))
    while F(2)**e > x: e -= 1
    while F(2)**(e+1) <= x: e += 1
    scale = F(2)**(63 - e)
    m = x * scale
    q, r = divmod(m.numerator, m.denominator)
    r = F(r, m.denominator)
    if r > F(1,2) or (r == F(1,2) and q % 2 == 1):
        q += 1
    return F(q) / scale

def digits(x, n, half_even):
    # significant digits of x (>0) rounded to n: returns (digitstr, exp) with x ~ 0.d * 10^exp
    e = 0
    while F(10)**e <= x: e += 1
    while F(10)**(e-1) > x: e -= 1
    m = x * F(10)**(n - e)
    q, r = divmod(m.numerator, m.denominator)
    r = F(r, m.denominator)
    if r > F(1,2) or (r == F(1,2) and (not half_even or q % 2 == 1)):
        q += 1
    s = str(q)
    if len(s) > n:
        e += 1
        s = s[:n]
    return s, e

def numtotext(x, sep):
    s, e = digits(x, 18, True)
    # 15 digits half away from zero on the 18-digit string
    q = int(s[:15]); 
    if s[15] >= '5': q += 1
    t = str(q)
    if len(t) > 15: e += 1; t = t[:15]
    t = t.rstrip('0')
    assert -3 <= e <= 15
    if e >= 1:
        whole = t[:e].ljust(e, '0')
        frac = t[e:]
        return whole + (sep + frac if frac else '')
    return '0' + sep + '0' * (-e) + t

rows = [("ATS","13.7603"),("BEF","40.3399"),("DEM","1.95583"),("ESP","166.386"),("EUR","1"),
("FIM","5.94573"),("FRF","6.55957"),("IEP","0.787564"),("ITL","1936.27"),("LUF","40.3399"),
("NLG","2.20371"),("PTE","200.482"),
("BGN","1.95583"),("CYP","0.585274"),("EEK","15.6466"),("GRD","340.750"),("HRK","7.53450"),
("LTL","3.45280"),("LVL","0.702804"),("MTL","0.429300"),("SIT","239.640"),("SKK","30.1260")]
for sym, txt in rows:
    R = nearest64(F(txt))
    to_euro = nearest64(F(100) / R)        # 100 units: product by 1 exact, quotient rounded
    from_euro = nearest64(F(100) * R)      # 100 euros: product rounded, quotient by 1 exact
    print(f'        {{"{sym}", "{numtotext(to_euro, ".")}", "{numtotext(from_euro, ".")}"}},')
