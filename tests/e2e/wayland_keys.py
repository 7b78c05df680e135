"""Keys to the focused window of a compositor that has no virtual-keyboard
protocol. Each line of standard input holds wtype's arguments, separated by
tabs: text, -k KEYSYM, -M MOD (press), -m MOD (release), -s MS (the pause after
each key); a line "done" answers each once its keys are sent. One keyboard
serves every line: a keyboard that comes and goes takes the focus with it, and
the first key behind it may be lost.

  wayland_keys.py mutter   through mutter's RemoteDesktop D-Bus service, on
                           $DBUS_SESSION_BUS_ADDRESS
  wayland_keys.py kwin     through KWin's fake-input protocol, on $WAYLAND_DISPLAY

mutter takes keysyms and finds their keys itself; KWin takes evdev key codes,
which a US layout, KWin's default, turns back into the same keysyms.
"""
import os
import socket
import struct
import sys
import time
import xml.etree.ElementTree as ET

MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L", "logo": "Super_L"}
NAMED = {"Escape": 0xFF1B, "Return": 0xFF0D, "BackSpace": 0xFF08, "Delete": 0xFFFF, "Tab": 0xFF09,
         "F10": 0xFFC7, "Up": 0xFF52, "Right": 0xFF53,
         "Shift_L": 0xFFE1, "Control_L": 0xFFE3, "Alt_L": 0xFFE9, "Super_L": 0xFFEB}


def events(args):
    """(keysym name or character, pressed, pause in s) for each event the arguments ask for."""
    pause, i = 0.0, 0
    while i < len(args):
        arg = args[i]
        if arg in ("-k", "-M", "-m", "-s"):
            if i + 1 == len(args):
                sys.exit(f"wayland_keys: {arg} needs a value")
            value, i = args[i + 1], i + 2
            if arg == "-s":
                pause = int(value) / 1000
            elif arg == "-k":
                yield value, True, 0
                yield value, False, pause
            else:
                if value not in MODIFIERS:
                    sys.exit(f"wayland_keys: no modifier '{value}'")
                yield MODIFIERS[value], arg == "-M", pause
        else:
            i += 1
            for char in arg:
                yield char, True, 0
                yield char, False, pause


def keysym(key):
    if key in NAMED:
        return NAMED[key]
    if len(key) == 1 and 0x20 <= ord(key) <= 0xFF:
        return ord(key)
    sys.exit(f"wayland_keys: no keysym for '{key}'")


def requests():
    """The arguments of each line of standard input."""
    for line in sys.stdin:
        yield [arg for arg in line.rstrip("\n").split("\t") if arg]


def done():
    print("done", flush=True)


def mutter():
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION)

    def call(path, interface, method, params=None):
        return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method, params,
                             None, Gio.DBusCallFlags.NONE, 5000, None)

    # The session, and the keyboard it brings, end with this connection.
    session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                   "CreateSession").unpack()[0]
    interface = "org.gnome.Mutter.RemoteDesktop.Session"
    call(session, interface, "Start")
    for args in requests():
        for key, pressed, pause in events(args):
            call(session, interface, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym(key), pressed)))
            time.sleep(pause)
        done()


# Evdev codes of a US keyboard; a character on a key's shifted level has Shift
# pressed around it.
ROWS = [(2, "1234567890-="), (16, "qwertyuiop[]"), (30, "asdfghjkl;'"), (44, "zxcvbnm,./")]
SHIFTED = dict(zip("!@#$%^&*()_+{}:\"<>?", "1234567890-=[];',./"))
CODES = {"Escape": 1, "BackSpace": 14, "Tab": 15, "Return": 28, "Control_L": 29, "Shift_L": 42, "Alt_L": 56,
         "F10": 68, "Up": 103, "Right": 106, "Delete": 111, "Super_L": 125, " ": 57}
for first, keys in ROWS:
    CODES.update({char: first + n for n, char in enumerate(keys)})


def wayland_string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class Wayland:
    def __init__(self):
        path = os.environ["WAYLAND_DISPLAY"]
        if not path.startswith("/"):
            path = os.path.join(os.environ["XDG_RUNTIME_DIR"], path)
        self.sock = socket.socket(socket.AF_UNIX)
        self.sock.connect(path)
        self.buffer = b""
        self.next_id = 2

    def send(self, object_id, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", object_id, (8 + len(payload)) << 16 | opcode) + payload)

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def events(self):
        """(object, opcode, payload) of each event until the connection ends."""
        while True:
            while len(self.buffer) >= 8:
                object_id, word = struct.unpack("<II", self.buffer[:8])
                size = word >> 16
                if len(self.buffer) < size:
                    break
                payload, self.buffer = self.buffer[8:size], self.buffer[size:]
                yield object_id, word & 0xFFFF, payload
            data = self.sock.recv(65536)
            if not data:
                sys.exit("wayland_keys: the compositor closed the connection")
            self.buffer += data

    def roundtrip(self, on_event=lambda *event: None):
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        for object_id, opcode, payload in self.events():
            if object_id == 1 and opcode == 0:  # wl_display.error
                sys.exit(f"wayland_keys: protocol error {payload!r}")
            if object_id == callback:
                return
            on_event(object_id, opcode, payload)


def kwin():
    protocol = ET.parse("/usr/share/plasma-wayland-protocols/fake-input.xml").find(
        "interface[@name='org_kde_kwin_fake_input']")
    protocol_requests = [r.get("name") for r in protocol.findall("request")]
    name = protocol.get("name")
    display = Wayland()
    registry = display.new_id()
    display.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
    found = []

    def on_global(object_id, opcode, payload):
        if object_id == registry and opcode == 0:
            number, length = struct.unpack("<II", payload[:8])
            if payload[8:8 + length - 1].decode() == name:
                found.append((number, struct.unpack("<I", payload[8 + length + (-length % 4):][:4])[0]))

    display.roundtrip(on_global)
    if not found:
        sys.exit(f"wayland_keys: the compositor offers no {name}")
    number, version = found[0]
    if version < 4:
        sys.exit(f"wayland_keys: the compositor's {name} is version {version}, keys need 4")
    fake = display.new_id()
    display.send(registry, 0, struct.pack("<I", number) + wayland_string(name) + struct.pack("<II", 4, fake))
    display.send(fake, protocol_requests.index("authenticate"), wayland_string("pelkin tests") + wayland_string("typing"))
    key_request = protocol_requests.index("keyboard_key")
    for args in requests():
        for key, pressed, pause in events(args):
            plain = SHIFTED.get(key, key)
            if plain not in CODES:
                sys.exit(f"wayland_keys: no key for '{key}'")
            shift = plain != key
            if shift and pressed:
                display.send(fake, key_request, struct.pack("<II", CODES["Shift_L"], 1))
            display.send(fake, key_request, struct.pack("<II", CODES[plain], int(pressed)))
            if shift and not pressed:
                display.send(fake, key_request, struct.pack("<II", CODES["Shift_L"], 0))
            display.roundtrip()
            time.sleep(pause)
        done()


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("mutter", "kwin"):
        sys.exit(__doc__)
    {"mutter": mutter, "kwin": kwin}[sys.argv[1]]()
