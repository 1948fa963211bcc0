// The one list of the library's exports. The typed view of it is
// export_info.h; the call layouts of the tests and the checker, the import
// library's decorated names and the export reference docs/EXPORTS.md are
// all derived from it, and a test proves that joydrv32.def lists the same
// names and joydrv32.h declares each row as it says.
//
// JOY_EXPORT(name, form, family, args, bytes_removed, result, core_op)
//   form     Core, Ident, Forward, AllDouble, Single, Pointer, Text
//   family   Register, Stdcall, Cdecl: how the host calls it
//   args     what the host passes, in declaration order (the parameters of
//            each layout are spelled out in export_info.h):
//            None; Int (channel); IntInt (channel, integer value);
//            IntDbl (channel, double value); Dbl (one double);
//            DblDbl (channel, value as doubles); IntPtr (channel, address
//            of a double); IntSgl (channel, single value); Txt (one text);
//            TxtTxt (channel text, value text)
//   bytes_removed  argument bytes the function takes off the stack on
//            32-bit x86 (checked against the family and the layout)
//   result   Int (integer), Dbl or Sgl (a real result where the ABI puts
//            it), Name (address of a library text), DblCell or SglCell
//            (address of the thread's real result cell), NumText (address
//            of the thread's number text)
//   core_op  the core operation reached, a row of core/core_ops.h (none
//            for stdeas and ceas)
#pragma once

#define JOY_EXPORTS(JOY_EXPORT)                                        \
  /* core operations */                                               \
  JOY_EXPORT(ea, Core, Register, Int, 0, Int, ea)                      \
  JOY_EXPORT(ead, Core, Register, Int, 0, Dbl, ead)                    \
  JOY_EXPORT(eb, Core, Register, Int, 0, Int, eb)                      \
  JOY_EXPORT(nea, Core, Register, Int, 0, Name, nea)                   \
  JOY_EXPORT(nead, Core, Register, Int, 0, Name, nead)                 \
  JOY_EXPORT(neb, Core, Register, Int, 0, Name, neb)                   \
  JOY_EXPORT(sa, Core, Register, IntInt, 0, Int, sa)                   \
  JOY_EXPORT(sad, Core, Register, IntDbl, 8, Dbl, sad)                 \
  JOY_EXPORT(rsa, Core, Register, Int, 0, Int, rsa)                    \
  JOY_EXPORT(rsad, Core, Register, Int, 0, Dbl, rsad)                  \
  JOY_EXPORT(sb, Core, Register, IntInt, 0, Int, sb)                   \
  JOY_EXPORT(rsb, Core, Register, Int, 0, Int, rsb)                    \
  JOY_EXPORT(nsa, Core, Register, Int, 0, Name, nsa)                   \
  JOY_EXPORT(nsad, Core, Register, Int, 0, Name, nsad)                 \
  JOY_EXPORT(nsb, Core, Register, Int, 0, Name, nsb)                   \
  JOY_EXPORT(titre, Core, Register, None, 0, Name, titre)              \
  JOY_EXPORT(detail, Core, Register, None, 0, Name, detail)            \
  /* identification with an ignored argument */                        \
  JOY_EXPORT(titreparam, Ident, Stdcall, Int, 4, Name, titre)          \
  JOY_EXPORT(detailparam, Ident, Stdcall, Int, 4, Name, detail)        \
  JOY_EXPORT(titreparamdouble, Ident, Stdcall, Dbl, 8, Name, titre)    \
  JOY_EXPORT(detailparamdouble, Ident, Stdcall, Dbl, 8, Name, detail)  \
  /* stdcall forwarders */                                             \
  JOY_EXPORT(stdea, Forward, Stdcall, Int, 4, Int, ea)                 \
  JOY_EXPORT(stdnea, Forward, Stdcall, Int, 4, Name, nea)              \
  JOY_EXPORT(stdead, Forward, Stdcall, Int, 4, Dbl, ead)               \
  JOY_EXPORT(stdnead, Forward, Stdcall, Int, 4, Name, nead)            \
  JOY_EXPORT(stdsa, Forward, Stdcall, IntInt, 8, Int, sa)              \
  JOY_EXPORT(stdnsa, Forward, Stdcall, Int, 4, Name, nsa)              \
  JOY_EXPORT(stdsad, Forward, Stdcall, IntDbl, 12, Dbl, sad)           \
  JOY_EXPORT(stdnsad, Forward, Stdcall, Int, 4, Name, nsad)            \
  JOY_EXPORT(stdrsad, Forward, Stdcall, Int, 4, Dbl, rsad)             \
  JOY_EXPORT(stdeb, Forward, Stdcall, Int, 4, Int, eb)                 \
  JOY_EXPORT(stdneb, Forward, Stdcall, Int, 4, Name, neb)              \
  JOY_EXPORT(stdsb, Forward, Stdcall, IntInt, 8, Int, sb)              \
  JOY_EXPORT(stdnsb, Forward, Stdcall, Int, 4, Name, nsb)              \
  JOY_EXPORT(stdrsb, Forward, Stdcall, Int, 4, Int, rsb)               \
  JOY_EXPORT(stdtitre, Forward, Stdcall, None, 0, Name, titre)         \
  JOY_EXPORT(stddetail, Forward, Stdcall, None, 0, Name, detail)       \
  /* cdecl forwarders */                                               \
  JOY_EXPORT(cea, Forward, Cdecl, Int, 0, Int, ea)                     \
  JOY_EXPORT(cnea, Forward, Cdecl, Int, 0, Name, nea)                  \
  JOY_EXPORT(cead, Forward, Cdecl, Int, 0, Dbl, ead)                   \
  JOY_EXPORT(cnead, Forward, Cdecl, Int, 0, Name, nead)                \
  JOY_EXPORT(csa, Forward, Cdecl, IntInt, 0, Int, sa)                  \
  JOY_EXPORT(cnsa, Forward, Cdecl, Int, 0, Name, nsa)                  \
  JOY_EXPORT(csad, Forward, Cdecl, IntDbl, 0, Dbl, sad)                \
  JOY_EXPORT(cnsad, Forward, Cdecl, Int, 0, Name, nsad)                \
  JOY_EXPORT(crsa, Forward, Cdecl, Int, 0, Int, rsa)                   \
  JOY_EXPORT(crsad, Forward, Cdecl, Int, 0, Dbl, rsad)                 \
  JOY_EXPORT(ceb, Forward, Cdecl, Int, 0, Int, eb)                     \
  JOY_EXPORT(cneb, Forward, Cdecl, Int, 0, Name, neb)                  \
  JOY_EXPORT(csb, Forward, Cdecl, IntInt, 0, Int, sb)                  \
  JOY_EXPORT(cnsb, Forward, Cdecl, Int, 0, Name, nsb)                  \
  JOY_EXPORT(crsb, Forward, Cdecl, Int, 0, Int, rsb)                   \
  JOY_EXPORT(ctitre, Forward, Cdecl, None, 0, Name, titre)             \
  JOY_EXPORT(cdetail, Forward, Cdecl, None, 0, Name, detail)           \
  /* all-double forms */                                               \
  JOY_EXPORT(eadouble, AllDouble, Register, Dbl, 8, Dbl, ead)          \
  JOY_EXPORT(neadouble, AllDouble, Register, Dbl, 8, Name, nead)       \
  JOY_EXPORT(sadouble, AllDouble, Register, DblDbl, 16, Dbl, sad)      \
  JOY_EXPORT(nsadouble, AllDouble, Register, Dbl, 8, Name, nsad)       \
  JOY_EXPORT(rsadouble, AllDouble, Register, Dbl, 8, Dbl, rsad)        \
  JOY_EXPORT(ebdouble, AllDouble, Register, Dbl, 8, Dbl, eb)           \
  JOY_EXPORT(nebdouble, AllDouble, Register, Dbl, 8, Name, neb)        \
  JOY_EXPORT(sbdouble, AllDouble, Register, DblDbl, 16, Dbl, sb)       \
  JOY_EXPORT(nsbdouble, AllDouble, Register, Dbl, 8, Name, nsb)        \
  JOY_EXPORT(rsbdouble, AllDouble, Register, Dbl, 8, Dbl, rsb)         \
  JOY_EXPORT(stdeadouble, AllDouble, Stdcall, Dbl, 8, Dbl, ead)        \
  JOY_EXPORT(stdneadouble, AllDouble, Stdcall, Dbl, 8, Name, nead)     \
  JOY_EXPORT(stdsadouble, AllDouble, Stdcall, DblDbl, 16, Dbl, sad)    \
  JOY_EXPORT(stdnsadouble, AllDouble, Stdcall, Dbl, 8, Name, nsad)     \
  JOY_EXPORT(stdrsadouble, AllDouble, Stdcall, Dbl, 8, Dbl, rsad)      \
  JOY_EXPORT(stdebdouble, AllDouble, Stdcall, Dbl, 8, Dbl, eb)         \
  JOY_EXPORT(stdnebdouble, AllDouble, Stdcall, Dbl, 8, Name, neb)      \
  JOY_EXPORT(stdsbdouble, AllDouble, Stdcall, DblDbl, 16, Dbl, sb)     \
  JOY_EXPORT(stdnsbdouble, AllDouble, Stdcall, Dbl, 8, Name, nsb)      \
  JOY_EXPORT(stdrsbdouble, AllDouble, Stdcall, Dbl, 8, Dbl, rsb)       \
  JOY_EXPORT(ceadouble, AllDouble, Cdecl, Dbl, 0, Dbl, ead)            \
  JOY_EXPORT(cneadouble, AllDouble, Cdecl, Dbl, 0, Name, nead)         \
  JOY_EXPORT(csadouble, AllDouble, Cdecl, DblDbl, 0, Dbl, sad)         \
  JOY_EXPORT(cnsadouble, AllDouble, Cdecl, Dbl, 0, Name, nsad)         \
  JOY_EXPORT(crsadouble, AllDouble, Cdecl, Dbl, 0, Dbl, rsad)          \
  JOY_EXPORT(cebdouble, AllDouble, Cdecl, Dbl, 0, Dbl, eb)             \
  JOY_EXPORT(cnebdouble, AllDouble, Cdecl, Dbl, 0, Name, neb)          \
  JOY_EXPORT(csbdouble, AllDouble, Cdecl, DblDbl, 0, Dbl, sb)          \
  JOY_EXPORT(cnsbdouble, AllDouble, Cdecl, Dbl, 0, Name, nsb)          \
  JOY_EXPORT(crsbdouble, AllDouble, Cdecl, Dbl, 0, Dbl, rsb)           \
  /* single forms */                                                   \
  JOY_EXPORT(stdeas, Single, Stdcall, Int, 4, Sgl, none)               \
  JOY_EXPORT(stdsas, Single, Stdcall, IntSgl, 8, Sgl, sad)             \
  JOY_EXPORT(stdrsas, Single, Stdcall, Int, 4, Sgl, rsad)              \
  JOY_EXPORT(ceas, Single, Cdecl, Int, 0, Sgl, none)                   \
  JOY_EXPORT(csas, Single, Cdecl, IntSgl, 0, Sgl, sad)                 \
  JOY_EXPORT(crsas, Single, Cdecl, Int, 0, Sgl, rsad)                  \
  /* pointer forms */                                                  \
  JOY_EXPORT(pead, Pointer, Register, Int, 0, DblCell, ead)            \
  JOY_EXPORT(psad, Pointer, Register, IntPtr, 0, DblCell, sad)         \
  JOY_EXPORT(pstdead, Pointer, Stdcall, Int, 4, DblCell, ead)          \
  JOY_EXPORT(pstdeas, Pointer, Stdcall, Int, 4, SglCell, ead)          \
  JOY_EXPORT(pceas, Pointer, Cdecl, Int, 0, SglCell, ead)              \
  /* text forms */                                                     \
  JOY_EXPORT(stdeadstr, Text, Stdcall, Txt, 4, NumText, ead)           \
  JOY_EXPORT(stdneadstr, Text, Stdcall, Txt, 4, Name, nead)            \
  JOY_EXPORT(stdsadstr, Text, Stdcall, TxtTxt, 8, NumText, sad)        \
  JOY_EXPORT(stdnsadstr, Text, Stdcall, Txt, 4, Name, nsad)            \
  JOY_EXPORT(stdebstr, Text, Stdcall, Txt, 4, NumText, eb)             \
  JOY_EXPORT(stdnebstr, Text, Stdcall, Txt, 4, Name, neb)              \
  JOY_EXPORT(stdsbstr, Text, Stdcall, TxtTxt, 8, NumText, sb)          \
  JOY_EXPORT(stdnsbstr, Text, Stdcall, Txt, 4, Name, nsb)              \
  JOY_EXPORT(ceadstr, Text, Cdecl, Txt, 0, NumText, ead)               \
  JOY_EXPORT(cneadstr, Text, Cdecl, Txt, 0, Name, nead)                \
  JOY_EXPORT(csadstr, Text, Cdecl, TxtTxt, 0, NumText, sad)            \
  JOY_EXPORT(cnsadstr, Text, Cdecl, Txt, 0, Name, nsad)                \
  JOY_EXPORT(cebstr, Text, Cdecl, Txt, 0, NumText, eb)                 \
  JOY_EXPORT(cnebstr, Text, Cdecl, Txt, 0, Name, neb)                  \
  JOY_EXPORT(csbstr, Text, Cdecl, TxtTxt, 0, NumText, sb)              \
  JOY_EXPORT(cnsbstr, Text, Cdecl, Txt, 0, Name, nsb)

// Names that the naming grammar could build but the library does not
// export; looking any of them up must find nothing.
#define JOY_GAP_NAMES(JOY_GAP)                                              \
  JOY_GAP(stdrsa) JOY_GAP(eas) JOY_GAP(sas) JOY_GAP(rsas) JOY_GAP(eaddouble) \
  JOY_GAP(saddouble) JOY_GAP(rsaddouble) JOY_GAP(neaddouble)                 \
  JOY_GAP(nsaddouble) JOY_GAP(stdeaddouble) JOY_GAP(ceaddouble)              \
  JOY_GAP(eadstr) JOY_GAP(ebstr) JOY_GAP(sbstr) JOY_GAP(stdeastr)            \
  JOY_GAP(ceastr) JOY_GAP(stdneastr) JOY_GAP(stdsastr) JOY_GAP(csastr)       \
  JOY_GAP(stdnsastr) JOY_GAP(stdrsadstr) JOY_GAP(crsadstr)                   \
  JOY_GAP(stdrsbstr) JOY_GAP(crsbstr) JOY_GAP(stdrsastr) JOY_GAP(stdtitrestr) \
  JOY_GAP(ctitrestr) JOY_GAP(titredouble) JOY_GAP(stdtitredouble)            \
  JOY_GAP(detaildouble) JOY_GAP(stdebs) JOY_GAP(cebs) JOY_GAP(stdeads)       \
  JOY_GAP(peb) JOY_GAP(pea) JOY_GAP(pcead) JOY_GAP(prsad) JOY_GAP(pstdsad)   \
  JOY_GAP(stdtitreparam) JOY_GAP(ctitreparam) JOY_GAP(_ea) JOY_GAP(ea@0)     \
  JOY_GAP(stdea@4) JOY_GAP(_stdea@4) JOY_GAP(_cea) JOY_GAP(DllMain)
