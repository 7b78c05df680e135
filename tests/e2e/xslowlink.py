#!/usr/bin/env python3
"""A slow, silent, garbled or full display server, for the launch test.

xslowlink.py TARGET_SOCKET READY_FILE [--unix PATH] [--log FILE] [--delay S]
             [--hold-first S] [--silent | --garbage N | --full]

Listens on a free TCP display of 127.0.0.1, or on the unix socket PATH, and
writes its DISPLAY (or PATH) to READY_FILE once it listens. Each connection is
forwarded to the X server's unix socket TARGET_SOCKET, every chunk either way
arriving --delay seconds late. --hold-first keeps the server's bytes to the
first connection back until that many seconds after it opened, while later
connections pass as usual: the program's own start, made slow, and a second
client that finds the server answering. Instead of forwarding, --silent takes
connections and never answers; --garbage sends N bytes of noise on each and
then nothing (its first byte is none that an X server or a Wayland compositor
may send first); --full never takes a connection, its listen queue kept full.
--log writes a line to FILE for each connection taken. Runs until killed.
"""

import argparse
import os
import queue
import socket
import sys
import threading
import time


def pump(source, sink, delay, not_before):
    """Forwards source to sink, each chunk `delay` seconds after it came and
    not before the time `not_before`; a closed end closes the other."""
    chunks = queue.Queue()

    def read():
        while True:
            try:
                data = source.recv(65536)
            except OSError:
                data = b""
            chunks.put((time.monotonic() + delay, data))
            if not data:
                return

    threading.Thread(target=read, daemon=True).start()
    while True:
        due, data = chunks.get()
        wait = max(due, not_before) - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        if not data:
            break
        try:
            sink.sendall(data)
        except OSError:
            break
    for end in (sink, source):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def serve(client, target, delay, hold_until):
    server = socket.socket(socket.AF_UNIX)
    try:
        server.connect(target)
    except OSError:
        client.close()
        return
    threading.Thread(target=pump, args=(client, server, delay, 0), daemon=True).start()
    pump(server, client, delay, hold_until)


def listen(unix_path):
    if unix_path:
        listener = socket.socket(socket.AF_UNIX)
        listener.bind(unix_path)
        return listener, unix_path
    # A display number is a port from 6000 on; the first free one is taken.
    for number in range(60, 160):
        listener = socket.socket(socket.AF_INET)
        try:
            listener.bind(("127.0.0.1", 6000 + number))
        except OSError:
            listener.close()
            continue
        return listener, f"127.0.0.1:{number}"
    sys.exit("xslowlink: no free display")


def fill_queue(listener):
    """Connections of its own that are never taken, until no more get in."""
    listener.listen(0)
    held = []
    while True:
        client = socket.socket(listener.family)
        client.settimeout(0.5)
        try:
            client.connect(listener.getsockname())
        except (BlockingIOError, TimeoutError, socket.timeout):
            return held
        held.append(client)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("target")
    parser.add_argument("ready")
    parser.add_argument("--unix")
    parser.add_argument("--log")
    parser.add_argument("--delay", type=float, default=0)
    parser.add_argument("--hold-first", type=float, default=0)
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--garbage", type=int, default=0)
    parser.add_argument("--full", action="store_true")
    args = parser.parse_args()

    listener, display = listen(args.unix)
    held = []
    if args.full:
        held = fill_queue(listener)
    else:
        listener.listen(16)
    with open(args.ready + ".new", "w") as ready:
        ready.write(display + "\n")
    # Renamed into place, so a reader never finds half a line.
    os.replace(args.ready + ".new", args.ready)
    while args.full:  # what it holds keeps the queue full
        time.sleep(3600)

    first = True
    while True:
        client, _ = listener.accept()
        if args.log:
            with open(args.log, "a") as log:
                log.write("a connection\n")
        if not args.unix:
            client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if args.silent or args.garbage:
            client.sendall(b"\xff" + os.urandom(args.garbage - 1) if args.garbage else b"")
            held.append(client)
            continue
        hold_until = time.monotonic() + args.hold_first if first else 0
        first = False
        threading.Thread(target=serve, args=(client, args.target, args.delay, hold_until), daemon=True).start()


if __name__ == "__main__":
    main()
