#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# wayland-pointer.py: a virtual pointer (zwlr_virtual_pointer_v1) on the Wayland display of
# WAYLAND_DISPLAY, kept until this program ends or the display goes. A headless compositor
# has no input devices, so its seat offers no pointer and no window binds one; with this
# pointer it does, and `swaymsg seat seat0 cursor set|press|release` then reach the windows as
# a mouse would. Prints "ready" once the pointer is made. The Wayland wire format by hand:
# each message is the object's id, its size and opcode, and its arguments in 32-bit words.
import os
import socket
import struct
import sys


def main():
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
    display = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    display.connect(path)

    def send(obj, opcode, payload=b""):
        display.sendall(struct.pack("<II", obj, ((8 + len(payload)) << 16) | opcode) + payload)

    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    registry, callback, manager, pointer = 2, 3, 4, 5
    send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
    send(1, 0, struct.pack("<I", callback))  # wl_display.sync: done once the globals are told
    names = {}
    pending = b""
    synced = False
    while not synced:
        chunk = display.recv(65536)
        if not chunk:
            sys.exit("the display closed")
        pending += chunk
        while len(pending) >= 8:
            obj, word = struct.unpack("<II", pending[:8])
            size, opcode = word >> 16, word & 0xFFFF
            if len(pending) < size:
                break
            body, pending = pending[8:size], pending[size:]
            if obj == registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack("<II", body[:8])
                names[body[8:8 + length - 1].decode()] = name
            elif obj == callback:
                synced = True
    interface = "zwlr_virtual_pointer_manager_v1"
    if interface not in names:
        sys.exit("the compositor offers no " + interface)
    # wl_registry.bind(name, interface, version 1, new id), then
    # create_virtual_pointer(no seat: the default one, new id).
    send(registry, 0, struct.pack("<I", names[interface]) + string(interface) +
         struct.pack("<II", 1, manager))
    send(manager, 0, struct.pack("<II", 0, pointer))
    print("ready", flush=True)
    while display.recv(65536):
        pass


main()
