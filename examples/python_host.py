"""A Python host of the driver through ctypes: one read, one write and one
name query in each of the stdcall and cdecl families, and the text forms.
A 32-bit Python loads joydrv32.dll, a 64-bit one joydrv64.dll; run it on
Windows (or under Wine), beside the DLL or with its path as the argument:

    python python_host.py [path\\to\\joydrv32.dll]

It prints what it reads and checks what it writes; the exit code is the
number of answers that were not the ones expected.
"""
import ctypes
import struct
import sys

# The pointer size tells which Python this is, and so which DLL it can load.
BITS = 8 * struct.calcsize("P")
path = sys.argv[1] if len(sys.argv) > 1 else "joydrv%d.dll" % BITS

# One DLL, two views. On 32 bits, WinDLL calls in stdcall (the names
# beginning "std"), CDLL in cdecl (the names beginning "c"), and the
# register family (the bare names) cannot be called through ctypes. On 64
# bits the three families are one convention: either view calls any name.
std = ctypes.WinDLL(path)
cdl = ctypes.CDLL(path)

I32 = ctypes.c_int32   # channels, integer values and results
F64 = ctypes.c_double  # doubles
F32 = ctypes.c_float   # singles
TEXT = ctypes.c_char_p  # texts: bytes going in, bytes coming back


def declare(function, restype, *argtypes):
    """Gives an export its result and argument types; without them ctypes
    would take every result for an int and every float for an error."""
    function.restype = restype
    function.argtypes = list(argtypes)
    return function


# Stdcall family.
stdtitre = declare(std.stdtitre, TEXT)
stddetail = declare(std.stddetail, TEXT)
stdnea = declare(std.stdnea, TEXT, I32)
stdea = declare(std.stdea, I32, I32)
stdead = declare(std.stdead, F64, I32)
stdsad = declare(std.stdsad, F64, I32, F64)
stdrsad = declare(std.stdrsad, F64, I32)
stdnsb = declare(std.stdnsb, TEXT, I32)
stdsb = declare(std.stdsb, I32, I32, I32)
stdrsb = declare(std.stdrsb, I32, I32)
stdeas = declare(std.stdeas, F32, I32)
stdeadstr = declare(std.stdeadstr, TEXT, TEXT)

# Cdecl family.
cneb = declare(cdl.cneb, TEXT, I32)
ceb = declare(cdl.ceb, I32, I32)
csa = declare(cdl.csa, I32, I32, I32)
crsa = declare(cdl.crsa, I32, I32)
csadouble = declare(cdl.csadouble, F64, F64, F64)
csadstr = declare(cdl.csadstr, TEXT, TEXT, TEXT)


def text(raw):
    """Library texts are ASCII; ctypes hands them over as bytes."""
    return raw.decode("ascii")


def single(x):
    """The single nearest x, as Python sees a single result."""
    return F32(x).value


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
    print(text(stdtitre()))
    print(text(stddetail()))

    # One read: every analog input, as an integer and as a double.
    for ch in range(7):
        print("%-14s %8d %18.8f" % (text(stdnea(ch)), stdea(ch), stdead(ch)))
    print("%-14s %d" % (text(cneb(0)), ceb(0)))

    # One write and its read-back, in each family: the analog output keeps
    # a double and an integer, relay D is switched on.
    expect(stdsad(0, 2.5), 2.5)
    expect(stdsb(3, 1), 1)
    expect(csa(0, 300), 300)
    expect(stdrsad(0), 2.5)
    expect(crsa(0), 300)
    expect(text(stdnsb(3)), "relais D")
    expect(stdrsb(3), 1)

    # Numbers as texts: the reply of a channel that does not exist, and a
    # write of the double output.
    expect(text(stdeadstr(b"9")), " 7.77000000000000E+002")
    expect(text(csadstr(b"0", b"3.5")), " 3.50000000000000E+000")
    expect(stdrsad(0), 3.5)

    # The all-double form writes the same output: the last write counts.
    expect(csadouble(0.0, 4.0), 4.0)
    expect(stdrsad(0), 4.0)
    expect(crsa(0), 300)

    # A single result: stdeas gives the single nearest 77.77 for any channel.
    expect(stdeas(0), single(77.77))

    return wrong


if __name__ == "__main__":
    sys.exit(main())
