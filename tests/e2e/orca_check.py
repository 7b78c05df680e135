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


def start(name, args):
    with open(os.path.join(WORK, name + ".log"), "wb") as errors:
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


def lines():
    try:
        with open(LOG, encoding="utf-8", errors="replace") as log:
            return log.read().splitlines()
    except FileNotFoundError:
        return []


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


def keys(*names, delay=150):
    subprocess.run(["xdotool", "key", "--delay", str(delay), *names], check=True, timeout=30)


def step(label, names, heard, settle=1.0, delay=150):
    """Types the keys and waits until Orca says a text that `heard` accepts;
    then, once it is quiet, checks it said that once. Under load Orca may echo
    the last key after the result, so the order of the two is not checked."""
    mark = len(lines())
    keys(*names, delay=delay)
    if not wait(15, lambda: any(heard(text) for text in said(SPOKEN, mark))):
        fail("%s: Orca never spoke the display; it said %r" % (label, said(SPOKEN, mark)))
    time.sleep(settle)
    spoken = said(SPOKEN, mark)
    matches = [text for text in spoken if heard(text)]
    if len(matches) != 1:
        fail("%s: Orca spoke the display %d times: %r" % (label, len(matches), spoken))
    shown = spoken if len(spoken) <= 12 else ["..."] + spoken[-6:]
    print("orca: %s: %s" % (label, " | ".join(repr(text) for text in shown)))
    return mark, spoken


try:
    start("openbox", ["openbox"])
    start("speechd", ["speech-dispatcher", "--run-single", "--timeout", "0",
                      "--config-dir", os.path.join(os.environ["XDG_CONFIG_HOME"], "speech-dispatcher")])
    start("orca", ["orca", "--debug-file", record_orca_log()])
    if not wait(30, lambda: any("SPEECH OUTPUT" in line for line in lines())):
        fail("Orca said nothing at start")
    start("pelkin", [PELKIN])
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Pelkin V "],
                            check=True, capture_output=True, text=True, timeout=30).stdout.split()[0]
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True, timeout=10)
    if not wait(20, lambda: any(text.startswith("Pelkin V") for text in said(SPOKEN, 0))):
        fail("Orca never spoke the window's title; it said %r" % said(SPOKEN, 0))
    # The display takes the focus with the window: Orca reads it as a read-only text.
    if not wait(10, lambda: "0 read only text" in said(SPOKEN, 0)):
        fail("Orca never came to the display; it said %r" % said(SPOKEN, 0))
    time.sleep(1)

    mark, spoken = step("12+3 Return", ["1", "2", "plus", "3", "Return"], lambda t: t == "15")
    for digit in "123":
        if spoken.count(digit) != 1:
            fail("the typed %s was spoken %d times: %r" % (digit, spoken.count(digit), spoken))
    if not any("15" in line for line in said(BRAILLE, mark)):
        fail("braille never showed 15: %r" % said(BRAILLE, mark))

    # Orca's Where Am I (the keypad's Enter) reads the focused display. Qt hands
    # a key on to the program when Orca has not claimed it within 100 ms, so a
    # busy Orca lets the Enter reach pelkin too: it reads a typed number, which
    # the Enter leaves as it is.
    mark = len(lines())
    keys("Escape", "1", "5")
    if not wait(10, lambda: "5" in said(SPOKEN, mark)):
        fail("Orca did not echo 1 5; it said %r" % said(SPOKEN, mark))
    time.sleep(1)
    mark = len(lines())
    keys("KP_Enter")
    if not wait(10, lambda: any("15" in text for text in said(SPOKEN, mark))):
        fail("Where Am I did not read 15; Orca said %r" % said(SPOKEN, mark))
    print("orca: Where Am I: %s" % " | ".join(repr(text) for text in said(SPOKEN, mark)))

    step("100 Ctrl+Right", ["Escape", "1", "0", "0", "ctrl+Right"],
         lambda t: re.fullmatch(r"51[.,]1291881196218", t) is not None)
    mark, _ = step("1 / Delete Return", ["1", "slash", "Delete", "Return"], lambda t: t == "error")
    shown = said(BRAILLE, mark)
    if not shown or " error " not in shown[-1]:
        fail("braille does not show error: %r" % shown)
    print("orca: braille: %r" % shown[-1])

    # A flood with Orca speaking every running total: a lost or doubled key
    # would change the sum.
    mark, spoken = step("1+1+...+1 (40 ones), Return", ["Escape"] + ["1", "plus"] * 39 + ["1", "Return"],
                        lambda t: t == "40", delay=5)
    print("orca: the flood took %d utterances" % len(spoken))

    # F10 enters the menu bar and Esc brings Orca back to the display.
    mark = len(lines())
    keys("F10")
    if not wait(10, lambda: any("Exit" in text for text in said(SPOKEN, mark))):
        fail("F10: Orca did not come to the menu bar; it said %r" % said(SPOKEN, mark))
    keys("Escape")
    if not wait(10, lambda: any(text.startswith("40 read only text") for text in said(SPOKEN, mark))):
        fail("Esc: Orca did not come back to the display; it said %r" % said(SPOKEN, mark))
    if any("selected" in text for text in said(SPOKEN, mark)):
        fail("Esc: Orca read the display as a selection: %r" % said(SPOKEN, mark))
    print("orca: F10 Esc: %s" % " | ".join(repr(text) for text in said(SPOKEN, mark)))
finally:
    for process in reversed(started):
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
