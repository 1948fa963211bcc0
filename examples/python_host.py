"""A Python host of joydrv32.dll through ctypes: one read, one write and
one name query in each of the stdcall and cdecl families, and the text
forms. The DLL is 32-bit: run it with a 32-bit Python on Windows (or under
Wine), beside the DLL or with its path as the argument:

    python python_host.py [path\\to\\joydrv32.dll]
"""
import ctypes
import sys

path = sys.argv[1] if len(sys.argv) > 1 else "joydrv32.dll"

# One DLL, two views: WinDLL calls in stdcall (the names beginning "std"),
# CDLL in cdecl (the names beginning "c"). The register family (the bare
# names) cannot be called through ctypes.
std = ctypes.WinDLL(path)
cdl = ctypes.CDLL(path)

I32, F64, F32, TEXT = ctypes.c_int32, ctypes.c_double, ctypes.c_float, ctypes.c_char_p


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


def main():
    print(text(stdtitre()))
    print(text(stddetail()))

    # One read: every analog input, as an integer and as a double.
    for ch in range(7):
        print("%-14s %8d %18.8f" % (text(stdnea(ch)), stdea(ch), stdead(ch)))
    print("%-14s %d" % (text(cneb(0)), ceb(0)))

    # One write and its read-back, in each family.
    stdsad(0, 2.5)
    stdsb(3, 1)
    csa(0, 300)
    print("SA (double) = %g, SA (integer) = %d, %s = %d"
          % (stdrsad(0), crsa(0), text(stdnsb(3)), stdrsb(3)))

    # Numbers as texts: the reply of a channel that does not exist.
    print(text(stdeadstr(b"9")))          # " 7.77000000000000E+002"
    print(text(csadstr(b"0", b"3.5")))    # " 3.50000000000000E+000"
    print(csadouble(0.0, 4.0), stdeas(0))  # 4.0 and the single nearest 77.77

    return 0 if stdrsad(0) == 3.5 and crsa(0) == 300 and stdrsb(3) == 1 else 1


if __name__ == "__main__":
    sys.exit(main())
