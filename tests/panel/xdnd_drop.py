#!/usr/bin/python3
"""Drops a file on an X window as a file manager does, by the XDND protocol.

    xdnd_drop.py WINDOW PATH

WINDOW is the id of a top-level X window that is XdndAware; the file is
dropped at its centre as a text/uri-list of one file:// URI, offered for
copying. Exits 0 once the target has finished the drop after accepting it,
1 when it refuses the drop or does not finish within ten seconds."""

import sys
import time
from urllib.parse import quote

try:
    from Xlib import X, Xatom, display
    from Xlib.protocol import event
except ImportError:
    sys.exit("xdnd_drop: needs Python's Xlib: run scripts/setup-debian.sh (python3-xlib)")


def main():
    target_id, path = int(sys.argv[1], 0), sys.argv[2]
    d = display.Display()
    atom = d.intern_atom
    root = d.screen().root
    target = d.create_resource_object("window", target_id)
    source = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent,
                                event_mask=X.PropertyChangeMask)
    uri_list = atom("text/uri-list")
    data = ("file://" + quote(path) + "\r\n").encode()

    aware = target.get_full_property(atom("XdndAware"), Xatom.ATOM)
    if aware is None:
        sys.exit("xdnd_drop: window 0x%x is not XdndAware" % target_id)
    version = min(5, aware.value[0])

    geometry = target.get_geometry()
    at = root.translate_coords(target, geometry.width // 2, geometry.height // 2)
    x, y = at.x, at.y

    source.set_selection_owner(atom("XdndSelection"), X.CurrentTime)

    def send(kind, values):
        values = (values + [0] * 5)[:5]
        message = event.ClientMessage(window=target, client_type=atom(kind),
                                      data=(32, values))
        target.send_event(message)
        d.flush()

    send("XdndEnter", [source.id, version << 24, uri_list])
    send("XdndPosition", [source.id, 0, (x << 16) | y, X.CurrentTime,
                          atom("XdndActionCopy")])

    dropped = False
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if not d.pending_events():
            time.sleep(0.01)
            continue
        e = d.next_event()
        if e.type == X.SelectionRequest:
            # The target asks for the data: the URI list, or nothing for any
            # other type.
            prop = e.property or e.target
            if e.target == uri_list:
                e.requestor.change_property(prop, uri_list, 8, data)
            else:
                prop = X.NONE
            e.requestor.send_event(event.SelectionNotify(
                time=e.time, requestor=e.requestor, selection=e.selection,
                target=e.target, property=prop))
            d.flush()
        elif e.type == X.ClientMessage:
            kind = d.get_atom_name(e.client_type)
            values = e.data[1]
            if kind == "XdndStatus" and not dropped:
                if not values[1] & 1:
                    send("XdndLeave", [source.id])
                    sys.exit("xdnd_drop: the window refused the drop")
                send("XdndDrop", [source.id, 0, X.CurrentTime])
                dropped = True
            elif kind == "XdndFinished":
                if version >= 5 and not values[1] & 1:
                    sys.exit("xdnd_drop: the window finished the drop without taking it")
                return
    sys.exit("xdnd_drop: no end of the drop within ten seconds")


if __name__ == "__main__":
    main()
