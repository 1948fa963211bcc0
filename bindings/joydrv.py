"""joydrv: every export of joydrv32.dll (32-bit Python) and joydrv64.dll
(64-bit Python) through ctypes, typed as the driver defines them.

Written by tools/gen from the export table (src/exports/export_table.h);
a test compares this file with what the table gives. Do not edit by hand.

    import joydrv
    drv = joydrv.Driver()            # the DLL beside this module, or in ../bin
    drv = joydrv.Driver(r"C:\\path\\joydrv32.dll")   # or the one given
    print(drv.stdead(0), drv.cnea(0).decode("ascii"))

The DLL is loaded by its full path: from Python 3.8 on, Windows' ctypes
loads a bare DLL name only from python.exe's folder, System32 and the
folders given to os.add_dll_directory, never from the script's folder,
the current folder or PATH.

On 32 bits the stdcall family (names beginning "std") is called through
WinDLL and the cdecl family (names beginning "c") through CDLL; ctypes
cannot call the register family (the bare names), which only a 64-bit
Python has, where the three families are one convention. Texts come back
as bytes. The pointer forms take and give addresses as ints: psad's value
as ctypes.byref(ctypes.c_double(x)), a cell read back with
ctypes.c_double.from_address(drv.pstdead(0)).value. Number texts and the
cells of the pointer forms belong to the calling thread until its next
call of that form, its end or the driver's unload: copy them at once. A
text that is not a number, or None, reads as 0 (channel 0).
"""
import ctypes
import os
import struct

# The pointer size tells which Python this is, and so which DLL it loads.
BITS = 8 * struct.calcsize("P")
DLL_NAME = "joydrv64.dll" if BITS == 64 else "joydrv32.dll"
HERE = os.path.dirname(os.path.abspath(__file__))

I32 = ctypes.c_int32   # channels, integer values and results
F64 = ctypes.c_double  # doubles
F32 = ctypes.c_float   # singles
TEXT = ctypes.c_char_p  # texts: bytes going in, bytes coming back
ADDRESS = ctypes.c_void_p  # a double's address going in, a cell's coming back


def dll_path(path=None):
    """Returns the full path of the driver to load: PATH when given (the DLL
    itself, or a folder holding DLL_NAME), else DLL_NAME beside this module,
    else in the bin folder beside this module's folder (the ZIP's layout).
    Raises FileNotFoundError saying where it looked."""
    if path is not None:
        path = os.path.abspath(path)
        candidates = [os.path.join(path, DLL_NAME)] if os.path.isdir(path) else [path]
    else:
        candidates = [os.path.join(HERE, DLL_NAME),
                      os.path.join(os.path.dirname(HERE), "bin", DLL_NAME)]
    for candidate in candidates:
        if os.path.isfile(candidate):
            return candidate
    raise FileNotFoundError("%s not found (this Python is %d-bit): looked for %s"
                            % (DLL_NAME, BITS, " and ".join(candidates)))


def declare(function, restype, *argtypes):
    """Gives an export its result and argument types; without them ctypes
    would take every result for an int and every float for an error."""
    function.restype = restype
    function.argtypes = list(argtypes)
    return function


class Driver:
    """The driver's exports as methods, loaded from dll_path(path)."""

    def __init__(self, path=None):
        self.path = dll_path(path)
        # The DLL's folder joins the search for the DLLs it loads itself.
        if hasattr(os, "add_dll_directory"):
            self._folder = os.add_dll_directory(os.path.dirname(self.path))
        std = ctypes.WinDLL(self.path)
        cdl = ctypes.CDLL(self.path)
        self.titreparam = declare(std.titreparam, TEXT, I32)
        self.detailparam = declare(std.detailparam, TEXT, I32)
        self.titreparamdouble = declare(std.titreparamdouble, TEXT, F64)
        self.detailparamdouble = declare(std.detailparamdouble, TEXT, F64)
        self.stdea = declare(std.stdea, I32, I32)
        self.stdnea = declare(std.stdnea, TEXT, I32)
        self.stdead = declare(std.stdead, F64, I32)
        self.stdnead = declare(std.stdnead, TEXT, I32)
        self.stdsa = declare(std.stdsa, I32, I32, I32)
        self.stdnsa = declare(std.stdnsa, TEXT, I32)
        self.stdsad = declare(std.stdsad, F64, I32, F64)
        self.stdnsad = declare(std.stdnsad, TEXT, I32)
        self.stdrsad = declare(std.stdrsad, F64, I32)
        self.stdeb = declare(std.stdeb, I32, I32)
        self.stdneb = declare(std.stdneb, TEXT, I32)
        self.stdsb = declare(std.stdsb, I32, I32, I32)
        self.stdnsb = declare(std.stdnsb, TEXT, I32)
        self.stdrsb = declare(std.stdrsb, I32, I32)
        self.stdtitre = declare(std.stdtitre, TEXT)
        self.stddetail = declare(std.stddetail, TEXT)
        self.cea = declare(cdl.cea, I32, I32)
        self.cnea = declare(cdl.cnea, TEXT, I32)
        self.cead = declare(cdl.cead, F64, I32)
        self.cnead = declare(cdl.cnead, TEXT, I32)
        self.csa = declare(cdl.csa, I32, I32, I32)
        self.cnsa = declare(cdl.cnsa, TEXT, I32)
        self.csad = declare(cdl.csad, F64, I32, F64)
        self.cnsad = declare(cdl.cnsad, TEXT, I32)
        self.crsa = declare(cdl.crsa, I32, I32)
        self.crsad = declare(cdl.crsad, F64, I32)
        self.ceb = declare(cdl.ceb, I32, I32)
        self.cneb = declare(cdl.cneb, TEXT, I32)
        self.csb = declare(cdl.csb, I32, I32, I32)
        self.cnsb = declare(cdl.cnsb, TEXT, I32)
        self.crsb = declare(cdl.crsb, I32, I32)
        self.ctitre = declare(cdl.ctitre, TEXT)
        self.cdetail = declare(cdl.cdetail, TEXT)
        self.stdeadouble = declare(std.stdeadouble, F64, F64)
        self.stdneadouble = declare(std.stdneadouble, TEXT, F64)
        self.stdsadouble = declare(std.stdsadouble, F64, F64, F64)
        self.stdnsadouble = declare(std.stdnsadouble, TEXT, F64)
        self.stdrsadouble = declare(std.stdrsadouble, F64, F64)
        self.stdebdouble = declare(std.stdebdouble, F64, F64)
        self.stdnebdouble = declare(std.stdnebdouble, TEXT, F64)
        self.stdsbdouble = declare(std.stdsbdouble, F64, F64, F64)
        self.stdnsbdouble = declare(std.stdnsbdouble, TEXT, F64)
        self.stdrsbdouble = declare(std.stdrsbdouble, F64, F64)
        self.ceadouble = declare(cdl.ceadouble, F64, F64)
        self.cneadouble = declare(cdl.cneadouble, TEXT, F64)
        self.csadouble = declare(cdl.csadouble, F64, F64, F64)
        self.cnsadouble = declare(cdl.cnsadouble, TEXT, F64)
        self.crsadouble = declare(cdl.crsadouble, F64, F64)
        self.cebdouble = declare(cdl.cebdouble, F64, F64)
        self.cnebdouble = declare(cdl.cnebdouble, TEXT, F64)
        self.csbdouble = declare(cdl.csbdouble, F64, F64, F64)
        self.cnsbdouble = declare(cdl.cnsbdouble, TEXT, F64)
        self.crsbdouble = declare(cdl.crsbdouble, F64, F64)
        self.stdeas = declare(std.stdeas, F32, I32)
        self.stdsas = declare(std.stdsas, F32, I32, F32)
        self.stdrsas = declare(std.stdrsas, F32, I32)
        self.ceas = declare(cdl.ceas, F32, I32)
        self.csas = declare(cdl.csas, F32, I32, F32)
        self.crsas = declare(cdl.crsas, F32, I32)
        self.pstdead = declare(std.pstdead, ADDRESS, I32)
        self.pstdeas = declare(std.pstdeas, ADDRESS, I32)
        self.pceas = declare(cdl.pceas, ADDRESS, I32)
        self.stdeadstr = declare(std.stdeadstr, TEXT, TEXT)
        self.stdneadstr = declare(std.stdneadstr, TEXT, TEXT)
        self.stdsadstr = declare(std.stdsadstr, TEXT, TEXT, TEXT)
        self.stdnsadstr = declare(std.stdnsadstr, TEXT, TEXT)
        self.stdebstr = declare(std.stdebstr, TEXT, TEXT)
        self.stdnebstr = declare(std.stdnebstr, TEXT, TEXT)
        self.stdsbstr = declare(std.stdsbstr, TEXT, TEXT, TEXT)
        self.stdnsbstr = declare(std.stdnsbstr, TEXT, TEXT)
        self.ceadstr = declare(cdl.ceadstr, TEXT, TEXT)
        self.cneadstr = declare(cdl.cneadstr, TEXT, TEXT)
        self.csadstr = declare(cdl.csadstr, TEXT, TEXT, TEXT)
        self.cnsadstr = declare(cdl.cnsadstr, TEXT, TEXT)
        self.cebstr = declare(cdl.cebstr, TEXT, TEXT)
        self.cnebstr = declare(cdl.cnebstr, TEXT, TEXT)
        self.csbstr = declare(cdl.csbstr, TEXT, TEXT, TEXT)
        self.cnsbstr = declare(cdl.cnsbstr, TEXT, TEXT)
        # The register family: one convention with the others on 64 bits only.
        if BITS == 64:
            reg = ctypes.CDLL(self.path)
            self.ea = declare(reg.ea, I32, I32)
            self.ead = declare(reg.ead, F64, I32)
            self.eb = declare(reg.eb, I32, I32)
            self.nea = declare(reg.nea, TEXT, I32)
            self.nead = declare(reg.nead, TEXT, I32)
            self.neb = declare(reg.neb, TEXT, I32)
            self.sa = declare(reg.sa, I32, I32, I32)
            self.sad = declare(reg.sad, F64, I32, F64)
            self.rsa = declare(reg.rsa, I32, I32)
            self.rsad = declare(reg.rsad, F64, I32)
            self.sb = declare(reg.sb, I32, I32, I32)
            self.rsb = declare(reg.rsb, I32, I32)
            self.nsa = declare(reg.nsa, TEXT, I32)
            self.nsad = declare(reg.nsad, TEXT, I32)
            self.nsb = declare(reg.nsb, TEXT, I32)
            self.titre = declare(reg.titre, TEXT)
            self.detail = declare(reg.detail, TEXT)
            self.eadouble = declare(reg.eadouble, F64, F64)
            self.neadouble = declare(reg.neadouble, TEXT, F64)
            self.sadouble = declare(reg.sadouble, F64, F64, F64)
            self.nsadouble = declare(reg.nsadouble, TEXT, F64)
            self.rsadouble = declare(reg.rsadouble, F64, F64)
            self.ebdouble = declare(reg.ebdouble, F64, F64)
            self.nebdouble = declare(reg.nebdouble, TEXT, F64)
            self.sbdouble = declare(reg.sbdouble, F64, F64, F64)
            self.nsbdouble = declare(reg.nsbdouble, TEXT, F64)
            self.rsbdouble = declare(reg.rsbdouble, F64, F64)
            self.pead = declare(reg.pead, ADDRESS, I32)
            self.psad = declare(reg.psad, ADDRESS, I32, ADDRESS)
