"""A Python host of the driver through the module joydrv (bindings/joydrv.py,
every export typed): one read, one write and one name query in each of the
stdcall and cdecl families, and the text forms. A 32-bit Python loads
joydrv32.dll, a 64-bit one joydrv64.dll, by its full path: the one given
as the argument, else the module's choice (beside bindings/joydrv.py, else
in the ZIP's bin/). From the ZIP's folder, on Windows:

    python examples\\python_host.py [path\\to\\joydrv32.dll]

It prints what it reads and checks what it writes; the exit code is the
number of answers that were not the ones expected.
"""
import os
import sys

# The module lives in the ZIP's bindings/ folder, beside examples/.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bindings"))
import joydrv  # noqa: E402

drv = joydrv.Driver(sys.argv[1] if len(sys.argv) > 1 else None)


def text(raw):
    """Library texts are ASCII; ctypes hands them over as bytes."""
    return raw.decode("ascii")


def single(x):
    """The single nearest x, as Python sees a single result."""
    return joydrv.F32(x).value


wrong = 0


def expect(got, wanted):
    """Prints an answer and counts it if it is not the one expected."""
    global wrong
    if got == wanted:
        print("  %r" % (got,))
    else:
        print("  %r, but %r was expected" % (got, wanted))
        wrong += 1


def main():
    print(text(drv.stdtitre()))
    print(text(drv.stddetail()))

    # One read: every analog input, as an integer and as a double.
    for ch in range(7):
        print("%-14s %8d %18.8f" % (text(drv.stdnea(ch)), drv.stdea(ch), drv.stdead(ch)))
    print("%-14s %d" % (text(drv.cneb(0)), drv.ceb(0)))

    # One write and its read-back, in each family: the analog output keeps
    # a double and an integer, relay D is switched on.
    expect(drv.stdsad(0, 2.5), 2.5)
    expect(drv.stdsb(3, 1), 1)
    expect(drv.csa(0, 300), 300)
    expect(drv.stdrsad(0), 2.5)
    expect(drv.crsa(0), 300)
    expect(text(drv.stdnsb(3)), "relais D")
    expect(drv.stdrsb(3), 1)

    # Numbers as texts: the reply of a channel that does not exist, and a
    # write of the double output.
    expect(text(drv.stdeadstr(b"9")), " 7.77000000000000E+002")
    expect(text(drv.csadstr(b"0", b"3.5")), " 3.50000000000000E+000")
    expect(drv.stdrsad(0), 3.5)

    # The all-double form writes the same output: the last write counts.
    expect(drv.csadouble(0.0, 4.0), 4.0)
    expect(drv.stdrsad(0), 4.0)
    expect(drv.crsa(0), 300)

    # A single result: stdeas gives the single nearest 77.77 for any channel.
    expect(drv.stdeas(0), single(77.77))

    return wrong


if __name__ == "__main__":
    sys.exit(main())
