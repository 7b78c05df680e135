#!/usr/bin/env python3
"""A slow or silent link to an X server, for the launch test.

xslowlink.py TARGET_SOCKET READY_FILE [--delay S] [--hold-first S] [--silent]

Listens on a free TCP display of 127.0.0.1 and writes its DISPLAY to
READY_FILE once it listens. Each connection is forwarded to the X server's unix
socket TARGET_SOCKET, every chunk either way arriving --delay seconds late.
--hold-first keeps the server's bytes to the first connection back until that
many seconds after it opened, while later connections pass as usual: the
program's own start, made slow, and a second client that finds the server
answering. --silent takes connections and never answers. Runs until killed.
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


def listen():
    # A display number is a port from 6000 on; the first free one is taken.
    for number in range(60, 160):
        listener = socket.socket(socket.AF_INET)
        try:
            listener.bind(("127.0.0.1", 6000 + number))
        except OSError:
            listener.close()
            continue
        listener.listen(16)
        return listener, number
    sys.exit("xslowlink: no free display")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("target")
    parser.add_argument("ready")
    parser.add_argument("--delay", type=float, default=0)
    parser.add_argument("--hold-first", type=float, default=0)
    parser.add_argument("--silent", action="store_true")
    args = parser.parse_args()

    listener, number = listen()
    with open(args.ready + ".new", "w") as ready:
        ready.write(f"127.0.0.1:{number}\n")
    # Renamed into place, so a reader never finds half a line.
    os.replace(args.ready + ".new", args.ready)

    held = []
    first = True
    while True:
        client, _ = listener.accept()
        client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if args.silent:
            held.append(client)
            continue
        hold_until = time.monotonic() + args.hold_first if first else 0
        first = False
        threading.Thread(target=serve, args=(client, args.target, args.delay, hold_until), daemon=True).start()


if __name__ == "__main__":
    main()
