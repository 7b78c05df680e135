#include "calc/extended.h"

#include <cstdio>
#include <cstdlib>

// Built only where CMake picks the x87 format for the engine.
namespace pelkin {

// glibc's printf is exact for long double, which a scaling loop in binary would not be.
void decimal18(long double x, char digits[18], int& exponent)
{
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.17Le", x < 0 ? -x : x);
    // "d.ddddddddddddddddde±x": the point is the C library's locale's, so skip
    // whatever stands between the digits.
    int i = 0;
    int count = 0;
    for (; i < n && count < 18; ++i) {
        if (buf[i] >= '0' && buf[i] <= '9')
            digits[count++] = buf[i];
        else if (buf[i] == 'e')
            break;
    }
    while (i < n && buf[i] != 'e')
        ++i;
    exponent = std::atoi(buf + i + 1) + 1;
}

void readDecimal(const std::string& digitsAndExponent, long double& value)
{
    value = std::strtold(digitsAndExponent.c_str(), nullptr);
}

} // namespace pelkin
