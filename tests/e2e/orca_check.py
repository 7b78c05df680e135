"""What Orca says while pelkin is used from the keyboard, read from its debug log.

Run by pelkin_orca.sh inside its own X server and session bus. Starts a window
manager, a silent speech-dispatcher, Orca and pelkin, types with real key
events and waits, each time with a deadline, for Orca to speak the new display.
"""
import os
import re
import subprocess
import sys
import threading
import time
import tty

PELKIN, WORK = sys.argv[1], sys.argv[2]
LOG = os.path.join(WORK, "orca.log")
# Orca's log quotes each utterance, then may add the voice: "SPEECH OUTPUT: '15.'{...}".
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\[|\{| |$)")
BRAILLE = re.compile(r"BRAILLE LINE:\s+'(.*?)'(?:\[|\{| |$)")
started = []


def fail(message):
    print("orca: " + message, file=sys.stderr)
    sys.exit(1)


def start(name, args, log=None):
    with open(os.path.join(WORK, log or name + ".log"), "wb") as errors:
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=errors, stderr=errors)
    started.append(process)
    return process


def record_orca_log():
    """A terminal as Orca's debug file: Python writes a file block by block but
    a terminal line by line, so each line can be read as soon as Orca writes it."""
    master, slave = os.openpty()
    tty.setraw(slave)

    def copy():
        with open(LOG, "wb", buffering=0) as log:
            while True:
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    return
                if not chunk:
                    return
                log.write(chunk)

    threading.Thread(target=copy, daemon=True).start()
    return os.ttyname(slave)


def lines(path=LOG):
    try:
        with open(path, encoding="utf-8", errors="replace") as log:
            return log.read().splitlines()
    except FileNotFoundError:
        return []


def orca_spoke():
    return any("SPEECH OUTPUT" in line for line in lines())


def quoted(title, path, count=8):
    """The first lines of a file, to quote in a failure."""
    first = lines(path)[:count]
    return "%s:%s" % (title, "".join("\n  " + line for line in first) if first else " nothing")


def said(pattern, since):
    """The spoken texts after line `since` of the log."""
    found = (pattern.search(line) for line in lines()[since:])
    return [m.group(1).strip().rstrip(".") for m in found if m]


def wait(seconds, done):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if done():
            return True
        time.sleep(0.1)
    return done()


def settle(quiet=1.5, limit=30):
    """Waits until Orca has written nothing for `quiet` seconds: Orca logs every
    event it takes, so a log at rest means all that a step caused is said."""
    size, since = -1, time.monotonic()
    deadline = since + limit
    while time.monotonic() < deadline:
        now = os.path.getsize(LOG) if os.path.exists(LOG) else 0
        if now != size:
            size, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return
        time.sleep(0.1)
    fail("Orca never fell quiet within %d s" % limit)


def keys(*names, delay=150):
    subprocess.run(["xdotool", "key", "--delay", str(delay), *names], check=True, timeout=60)


def chord(modifier, key, pause=0.08):
    """A chord as a person presses it: each key event some 80 ms after the last."""
    subprocess.run(["xdotool", "keydown", modifier, "sleep", str(pause), "keydown", key, "sleep", str(pause),
                    "keyup", key, "sleep", str(pause), "keyup", modifier], check=True, timeout=10)


def show(label, spoken):
    shown = spoken if len(spoken) <= 12 else ["..."] + spoken[-6:]
    print("orca: %s: %s" % (label, " | ".join(repr(text) for text in shown)))


def step(label, names, value, delay=150):
    """Types the keys, waits until Orca says the display's new value and then
    until it is quiet, and checks that over the whole step the value was said
    once and alone: no role, no "selected". Under load Orca may echo the last
    key after the result, so the order of the two is not checked."""
    heard = value if callable(value) else (lambda text: text == value)
    mark = len(lines())
    keys(*names, delay=delay)
    if not wait(15, lambda: any(heard(text) for text in said(SPOKEN, mark))):
        fail("%s: Orca never spoke the value alone; it said %r" % (label, said(SPOKEN, mark)))
    settle()
    spoken = said(SPOKEN, mark)
    matches = [text for text in spoken if heard(text)]
    if len(matches) != 1:
        fail("%s: Orca spoke the display %d times: %r" % (label, len(matches), spoken))
    extra = [text for text in spoken if "read only" in text or "selected" in text]
    if extra:
        fail("%s: Orca spoke more than the value: %r" % (label, extra))
    show(label, spoken)
    return mark, spoken


def where_am_i(value):
    """Orca's Where Am I (the keypad's Enter) reads the focused display: its
    value and what it is, each once, and no selection."""
    mark = len(lines())
    keys("KP_Enter")
    if not wait(10, lambda: any("read only text" in text for text in said(SPOKEN, mark))):
        fail("Where Am I did not read the display; Orca said %r" % said(SPOKEN, mark))
    settle()
    spoken = said(SPOKEN, mark)
    told = " | ".join(spoken)
    values = re.findall(r"(?<![\w.])%s(?![\w])" % re.escape(value), told)
    if len(values) != 1 or told.count("read only text") != 1 or "selected" in told:
        fail("Where Am I should read %s and the role once each: %r" % (value, spoken))
    show("Where Am I", spoken)


try:
    start("openbox", ["openbox"])
    start("speechd", ["speech-dispatcher", "--run-single", "--timeout", "0",
                      "--config-dir", os.path.join(os.environ["XDG_CONFIG_HOME"], "speech-dispatcher")])
    # Its own output apart from its debug log: a refusal to start is printed.
    output = os.path.join(WORK, "orca-output.log")
    orca = start("orca", ["orca", "--debug-file", record_orca_log()], log=output)
    wait(30, lambda: orca.poll() is not None or orca_spoke())
    if not orca_spoke():
        ended = orca.poll()
        fail("Orca said nothing at start%s\n%s\n%s" % (
            "" if ended is None else " and ended with status %d" % ended,
            quoted("its output", output), quoted("its debug log", LOG)))
    start("pelkin", [PELKIN])
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Pelkin V "],
                            check=True, capture_output=True, text=True, timeout=30).stdout.split()[0]
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True, timeout=10)
    if not wait(20, lambda: any(text.startswith("Pelkin V") for text in said(SPOKEN, 0))):
        fail("Orca never spoke the window's title; it said %r" % said(SPOKEN, 0))
    # The display takes the focus with the window: Orca reads it as a read-only text.
    if not wait(10, lambda: any("read only text" in text for text in said(SPOKEN, 0))):
        fail("Orca never came to the display; it said %r" % said(SPOKEN, 0))
    settle()

    mark, spoken = step("12+3 Return", ["1", "2", "plus", "3", "Return"], "15")
    for digit in "123":
        if spoken.count(digit) != 1:
            fail("the typed %s was spoken %d times: %r" % (digit, spoken.count(digit), spoken))
    if not any("15" in line for line in said(BRAILLE, mark)):
        fail("braille never showed 15: %r" % said(BRAILLE, mark))

    # Each kind of new value, from the keyboard: memory, clear, recall, a
    # paste, a conversion, rounding, clear entry, an error.
    step("Ctrl+S Escape", ["ctrl+s", "Escape"], "0")
    step("Ctrl+R", ["ctrl+r"], "15")
    step("Ctrl+C Escape", ["ctrl+c", "Escape"], "0")
    step("Ctrl+V", ["ctrl+v"], "15")
    step("100 Ctrl+Right", ["Escape", "1", "0", "0", "ctrl+Right"],
         lambda t: re.fullmatch(r"51[.,]1291881196218", t) is not None)
    step("Ctrl+D", ["ctrl+d"], lambda t: re.fullmatch(r"51[.,]13", t) is not None)
    step("7 Delete", ["plus", "7", "Delete"], "0")
    mark, _ = step("1 / Delete Return", ["1", "slash", "Delete", "Return"], "error")
    # Orca 48 shows an announcement on the braille display for a while and
    # then the line it had; Orca 43 shows the display's line afresh.
    shown = said(BRAILLE, mark)
    if not any("error" in line for line in shown):
        fail("braille never showed error: %r" % shown)
    print("orca: braille: %s" % " | ".join(repr(line) for line in shown))

    # Typed digits are the key echo's alone. Where Am I asks about a typed
    # number: Qt hands a key on to the program when Orca has not claimed it
    # within 100 ms, so a busy Orca lets the keypad's Enter reach pelkin too,
    # and on a typed number it changes nothing.
    mark = len(lines())
    keys("Escape", "1", "period", "5")
    if not wait(10, lambda: "5" in said(SPOKEN, mark)):
        fail("Orca did not echo 1 . 5; it said %r" % said(SPOKEN, mark))
    settle()
    spoken = said(SPOKEN, mark)
    if spoken.count("1") != 1 or spoken.count("5") != 1 or any(re.search(r"1[.,]", text) for text in spoken):
        fail("typing 1 . 5 should be spoken by the key echo alone: %r" % spoken)
    show("Escape 1 . 5", spoken)
    where_am_i("1.5")

    # A flood with Orca speaking every running total: a lost or doubled key
    # would change the sum.
    mark, spoken = step("1+1+...+1 (40 ones), Return", ["Escape"] + ["1", "plus"] * 39 + ["1", "Return"],
                        "40", delay=5)
    print("orca: the flood took %d utterances" % len(spoken))

    # The menus from the keyboard, at a person's speed, and Esc back to the
    # display, read as it is, not as a selection.
    # A currency menu opens on its first item, read as its symbol (and, by
    # Orca 48, whether it is checked).
    def currency(text):
        return re.fullmatch(r"[A-Z]{3}( not checked| checked)?", text) is not None

    # An open menu takes one Esc to close and one to leave the menu bar.
    for label, opened, enter, escapes in [
        ("F10", lambda t: "Exit" in t, lambda: keys("F10"), ["Escape"]),
        ("Alt+1", currency, lambda: chord("alt", "1"), ["Escape", "Escape"]),
        ("Alt+2", currency, lambda: chord("alt", "2"), ["Escape", "Escape"]),
    ]:
        mark = len(lines())
        enter()
        if not wait(10, lambda: any(opened(text) for text in said(SPOKEN, mark))):
            fail("%s: Orca did not come to the menu; it said %r" % (label, said(SPOKEN, mark)))
        settle()
        keys(*escapes, delay=80)
        if not wait(10, lambda: any("read only text" in text for text in said(SPOKEN, mark))):
            fail("%s Esc: Orca did not come back to the display; it said %r" % (label, said(SPOKEN, mark)))
        settle()
        if any("selected" in text for text in said(SPOKEN, mark)):
            fail("%s Esc: Orca read the display as a selection: %r" % (label, said(SPOKEN, mark)))
        show(label + " Esc", said(SPOKEN, mark))
finally:
    for process in reversed(started):
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
