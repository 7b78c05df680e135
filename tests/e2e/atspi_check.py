"""What a screen reader finds in the running program, read over AT-SPI.

Run by pelkin_atspi.sh inside its own X server and session bus: types 12+3 and
Enter with real key events and waits for the display's text to read "15" and
for an event that announces it, while its name stays what it is; checks that
every key has a unique spoken name; opens the add-currency dialog and checks
its fields' names.
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PELKIN = sys.argv[1]
# The display is a read-only text, which Orca speaks; a label it does not.
DISPLAY_ROLES = {Atspi.Role.LABEL, Atspi.Role.STATIC, Atspi.Role.TEXT}
DISPLAY_NAME = "Display"


def fail(message):
    print("atspi: " + message, file=sys.stderr)
    sys.exit(1)


def spin(seconds, done):
    """Runs the main loop until done() holds or the time is up."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if done():
            return True
        time.sleep(0.02)
    return done()


def walk(node, depth=0):
    if node is None or depth > 20:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def application():
    """Qt's registration of pelkin. Under GNOME's Qt theme, GTK's own bridge
    registers the same process too, by the same name and with no windows."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "pelkin" and app.get_toolkit_name() == "Qt":
            return app
    return None


def frame_titled(app, prefix):
    for i in range(app.get_child_count()):
        window = app.get_child_at_index(i)
        if window is not None and window.get_name().startswith(prefix):
            return window
    return None


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=10)


events = []


def on_event(event):
    try:
        name = event.source.get_name()
    except GLib.Error:
        name = None
    events.append((event.type, name, event.source, event.any_data))


listener = Atspi.EventListener.new(on_event)
for kind in ("object:property-change:accessible-name", "object:text-changed", "object:announcement"):
    listener.register(kind)

pelkin = subprocess.Popen([PELKIN])
try:
    if not spin(20, lambda: application() is not None):
        fail("pelkin never appeared on the accessibility bus")
    app = application()
    if not spin(10, lambda: frame_titled(app, "Pelkin V ") is not None):
        fail("no main window on the accessibility bus")
    window = frame_titled(app, "Pelkin V ")

    def text_of(node):
        return Atspi.Text.get_text(node, 0, -1) if "Text" in node.get_interfaces() else None

    statics = [node for node in walk(window) if node.get_role() in DISPLAY_ROLES]
    displays = [node for node in statics if node.get_name() == DISPLAY_NAME]
    if len(displays) != 1 or displays[0].get_role() != Atspi.Role.TEXT or text_of(displays[0]) != "0":
        fail("expected one text named %s that reads 0, found %r"
             % (DISPLAY_NAME, [(n.get_name(), n.get_role_name(), text_of(n)) for n in statics]))
    display = displays[0]

    keys = [node for node in walk(window) if node.get_role() == Atspi.Role.PUSH_BUTTON]
    names = [key.get_name() for key in keys]
    if len(keys) != 29 or "" in names or len(set(names)) != 29:
        fail("keys need 29 unique non-empty names, found %r" % names)

    xid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Pelkin V "],
                         check=True, capture_output=True, text=True, timeout=20).stdout.split()[0]
    xdotool("windowfocus", "--sync", xid)
    if not spin(10, lambda: display.get_state_set().contains(Atspi.StateType.FOCUSED)):
        fail("the display never took the focus")
    events.clear()
    xdotool("key", "--delay", "20", "1", "2", "KP_Add", "3", "Return")
    if not spin(10, lambda: text_of(display) == "15"):
        fail("the display reads %r, expected 15" % text_of(display))

    # Qt 6.8 announces the value; an older Qt has it read as inserted text.
    version = tuple(int(part) for part in app.get_toolkit_version().split(".")[:2])
    expected = "object:announcement" if version >= (6, 8) else "object:text-changed:insert"

    def announced():
        return any(data == "15" and kind.startswith(expected) for kind, name, source, data in events)

    if not spin(5, announced):
        fail("no event announced 15; got %r" % [(k, n, d) for k, n, _, d in events])
    # A new name makes Orca 48 present the whole display again.
    renamed = [(kind, name) for kind, name, source, data in events
               if kind == "object:property-change:accessible-name" and source == display]
    if display.get_name() != DISPLAY_NAME or renamed:
        fail("the display's name changed: %r" % (renamed or display.get_name()))
    heard = sorted({kind for kind, name, source, data in events if data == "15"})
    print("atspi: Qt %s: the display reads 15, announced by %s" % (app.get_toolkit_version(), ", ".join(heard)))

    # The menu bar's "Add currency", clicked where the bus says it is.
    items = [node for node in walk(window) if node.get_role() == Atspi.Role.MENU_ITEM
             and node.get_name().replace("&", "") == "Add currency"]
    if not items:
        fail("no Add currency item in the menu bar")
    box = items[0].get_extents(Atspi.CoordType.SCREEN)
    xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")
    if not spin(10, lambda: frame_titled(app, "Rate per Euro") is not None):
        fail("the add-currency dialog did not open")
    dialog = frame_titled(app, "Rate per Euro")
    fields = sorted(node.get_name() for node in walk(dialog) if node.get_role() in (Atspi.Role.TEXT, Atspi.Role.ENTRY))
    if fields != ["Rate per Euro", "Symbol"]:
        fail("the dialog's fields are named %r" % fields)
    buttons = sorted(node.get_name() for node in walk(dialog) if node.get_role() == Atspi.Role.PUSH_BUTTON)
    if buttons != ["Cancel", "OK"]:
        fail("the dialog's buttons are named %r" % buttons)
    print("atspi: 29 keys with unique names; the dialog's fields are named %s" % ", ".join(fields))
    xdotool("key", "Escape")
finally:
    pelkin.terminate()
    try:
        pelkin.wait(10)
    except subprocess.TimeoutExpired:
        pelkin.kill()
