"""The running program, read over AT-SPI, one check a run.

Run by pelkin_atspi.sh inside its own X server and session bus, with real key
and mouse events:
  display: what a screen reader finds. Types 12+3 and Enter and waits for the
    display's text to read "15" and for an event that announces it, while its
    name stays what it is; checks that every key has a unique spoken name;
    opens the add-currency dialog and checks its fields' names.
  menus: each item of the menu bar and each dialog, by mouse where the bus says
    the item is and by keyboard: Copy and Paste, About opening its box and OK
    closing it, Add currency adding a currency that both menus then list and
    that converts, and Exit ending the program with status 0.
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PELKIN = sys.argv[1]
CHECK = sys.argv[2] if len(sys.argv) > 2 else "display"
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

FIELD_ROLES = (Atspi.Role.TEXT, Atspi.Role.ENTRY)


def text_of(node):
    return Atspi.Text.get_text(node, 0, -1) if "Text" in node.get_interfaces() else None


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def bar_item(window, name):
    """The menu bar's item of that name, read afresh."""
    for node in walk(window):
        if (node.get_role() == Atspi.Role.MENU_ITEM and node.get_name().replace("&", "") == name
                and node.get_parent().get_role() == Atspi.Role.MENU_BAR):
            return node
    fail("no %s item in the menu bar" % name)


def click(node):
    """A click where the bus says the node is."""
    box = node.get_extents(Atspi.CoordType.SCREEN)
    xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")


def start():
    """The main window, its X id and its display, once the display has the focus."""
    if not spin(20, lambda: application() is not None):
        fail("pelkin never appeared on the accessibility bus")
    app = application()
    if not spin(10, lambda: frame_titled(app, "Pelkin V ") is not None):
        fail("no main window on the accessibility bus")
    window = frame_titled(app, "Pelkin V ")

    statics = [node for node in walk(window) if node.get_role() in DISPLAY_ROLES]
    displays = [node for node in statics if node.get_name() == DISPLAY_NAME]
    if len(displays) != 1 or displays[0].get_role() != Atspi.Role.TEXT or text_of(displays[0]) != "0":
        fail("expected one text named %s that reads 0, found %r"
             % (DISPLAY_NAME, [(n.get_name(), n.get_role_name(), text_of(n)) for n in statics]))
    display = displays[0]

    xid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Pelkin V "],
                         check=True, capture_output=True, text=True, timeout=20).stdout.split()[0]
    xdotool("windowfocus", "--sync", xid)
    if not spin(10, lambda: display.get_state_set().contains(Atspi.StateType.FOCUSED)):
        fail("the display never took the focus")
    return app, window, xid, display


def display_check(app, window, xid, display):
    keys = [node for node in walk(window) if node.get_role() == Atspi.Role.PUSH_BUTTON]
    names = [key.get_name() for key in keys]
    if len(keys) != 29 or "" in names or len(set(names)) != 29:
        fail("keys need 29 unique non-empty names, found %r" % names)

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
    click(bar_item(window, "Add currency"))
    if not spin(10, lambda: frame_titled(app, "Rate per Euro") is not None):
        fail("the add-currency dialog did not open")
    dialog = frame_titled(app, "Rate per Euro")
    fields = sorted(node.get_name() for node in walk(dialog) if node.get_role() in FIELD_ROLES)
    if fields != ["Rate per Euro", "Symbol"]:
        fail("the dialog's fields are named %r" % fields)
    buttons = sorted(node.get_name() for node in walk(dialog) if node.get_role() == Atspi.Role.PUSH_BUTTON)
    if buttons != ["Cancel", "OK"]:
        fail("the dialog's buttons are named %r" % buttons)
    print("atspi: 29 keys with unique names; the dialog's fields are named %s" % ", ".join(fields))
    xdotool("key", "Escape")


def menus_check(app, window, xid, display):
    def keys(*names):
        xdotool("key", "--delay", "40", *names)

    def shows(value, what):
        if not spin(10, lambda: text_of(display) == value):
            fail("%s: the display reads %r, expected %r" % (what, text_of(display), value))

    def clipboard():
        try:
            return subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True,
                                  timeout=2).stdout
        except subprocess.TimeoutExpired:
            return None

    def back_to_main():
        # Without a window manager the focus does not come back by itself.
        xdotool("windowfocus", "--sync", xid)

    def shown_frame(prefix):
        if not spin(10, lambda: frame_titled(app, prefix) is not None
                    and frame_titled(app, prefix).get_state_set().contains(Atspi.StateType.SHOWING)):
            fail("no window titled %r opened" % prefix)
        frame = frame_titled(app, prefix)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + prefix],
                               check=True, capture_output=True, text=True, timeout=20).stdout.split()
        xdotool("windowfocus", "--sync", found[0])
        return frame

    def closed(prefix, what):
        if not spin(10, lambda: frame_titled(app, prefix) is None
                    or not frame_titled(app, prefix).get_state_set().contains(Atspi.StateType.SHOWING)):
            fail("%s did not close the window titled %r" % (what, prefix))
        back_to_main()

    def rows(menu_name):
        menu = bar_item(window, menu_name)
        return [node.get_name() for child in children(menu) for node in children(child)]

    def both_menus_list(symbol):
        for menu_name in ("currency 1", "currency 2"):
            if symbol not in rows(menu_name):
                fail("%s does not list %s: %r" % (menu_name, symbol, rows(menu_name)))

    # Copy and Paste from the menu bar by mouse; by keyboard the e2e locale
    # test's Ctrl+C and Ctrl+V.
    keys("Escape", "4", "2")
    click(bar_item(window, "Copy"))
    if not spin(10, lambda: clipboard() == "42 "):
        fail("Copy put %r on the clipboard, expected '42 '" % clipboard())
    subprocess.run(["xclip", "-selection", "clipboard"], input="7", text=True, check=True, timeout=10)
    keys("Escape")
    click(bar_item(window, "Paste"))
    shows("7", "Paste")
    print("atspi: Copy and Paste by mouse")

    about = "About Pelkin Version "
    for how, opening in (("mouse", lambda: click(bar_item(window, "About"))),
                         ("keyboard", lambda: keys("F10", *["Right"] * 6, "Return"))):
        opening()
        box = shown_frame(about)
        ok = [node for node in walk(box) if node.get_role() == Atspi.Role.PUSH_BUTTON]
        if [node.get_name() for node in ok] != ["OK"]:
            fail("the about box's buttons are %r" % [node.get_name() for node in ok])
        if how == "mouse":
            click(ok[0])
        else:
            keys("Return")
        closed(about, "OK")
        print("atspi: About by %s opens %r; OK closes it" % (how, box.get_name()))

    # XAU at 2 per euro by mouse, chosen as currency 1 by mouse: 100 XAU are
    # 50 EUR. XAG at 4 per euro by keyboard, chosen as currency 2 by keyboard
    # (Up from the first row wraps to the last): 100 XAU are 200 XAG.
    dialog_title = "Rate per Euro"
    click(bar_item(window, "Add currency"))
    dialog = shown_frame(dialog_title)
    for name, typed in (("Rate per Euro", "2"), ("Symbol", "XAU")):
        field = [node for node in walk(dialog) if node.get_name() == name and node.get_role() in FIELD_ROLES]
        # The symbol's three positions are written over from the first.
        click(field[0])
        keys("Home", *typed)
    click([node for node in walk(dialog) if node.get_role() == Atspi.Role.PUSH_BUTTON
           and node.get_name() == "OK"][0])
    closed(dialog_title, "OK")
    both_menus_list("XAU")
    click(bar_item(window, "currency 1"))
    row = [node for node in children(children(bar_item(window, "currency 1"))[0]) if node.get_name() == "XAU"][0]
    if not spin(10, lambda: row.get_state_set().contains(Atspi.StateType.SHOWING)):
        fail("currency 1 did not open on a click")
    click(row)
    keys("Escape", "1", "0", "0", "ctrl+Right")
    shows("50", "100 XAU => EUR")

    keys("alt+a")
    shown_frame(dialog_title)
    keys("4", "Tab", "X", "A", "G", "Tab", "Return")
    closed(dialog_title, "Return on OK")
    both_menus_list("XAG")
    keys("alt+2", "Up", "Return", "Escape", "1", "0", "0", "ctrl+Right")
    shows("200", "100 XAU => XAG")
    print("atspi: Add currency by mouse and by keyboard; both menus list XAU and XAG; 100 XAU are 50 EUR and 200 XAG")

    click(bar_item(window, "Exit"))
    try:
        status = pelkin.wait(10)
    except subprocess.TimeoutExpired:
        fail("Exit by mouse did not end pelkin")
    if status != 0:
        fail("Exit by mouse ended pelkin with status %d" % status)
    print("atspi: Exit by mouse ends pelkin with status 0")


pelkin = subprocess.Popen([PELKIN])
try:
    app, window, xid, display = start()
    if CHECK == "menus":
        menus_check(app, window, xid, display)
    else:
        display_check(app, window, xid, display)
finally:
    pelkin.terminate()
    try:
        pelkin.wait(10)
    except subprocess.TimeoutExpired:
        pelkin.kill()
