// Writes the bindings of bindings.h from the export table: each export
// once, with its family's convention, its parameters and its result in the
// host language's own types.
#include "bindings.h"

#include "exports/export_info.h"

namespace joydrv::gen {
namespace {

// A parameter's name by its role in the call.
const char* role_name(Param p) {
  switch (p) {
    case Param::Channel:
    case Param::ChannelDouble:
    case Param::ChannelText: return "channel";
    case Param::Value:
    case Param::ValueDouble:
    case Param::ValueSingle:
    case Param::ValuePointer:
    case Param::ValueText: break;
  }
  return "value";
}


const char* generated_note() {
  return "Written by tools/gen from the export table (src/exports/export_table.h);\n"
         "a test compares this file with what the table gives. Do not edit by hand.";
}

std::string prefixed(const std::string& text, const std::string& prefix) {
  std::string s = prefix;
  for (char c : text) {
    s += c;
    if (c == '\n') s += prefix;
  }
  return s;
}

// --- Pascal -----------------------------------------------------------------

const char* pascal_type(Param p) {
  switch (type_of(p)) {
    case ParamType::Int32: return "LongInt";
    case ParamType::Double: return "Double";
    case ParamType::Single: return "Single";
    case ParamType::Address: break;
  }
  return p == Param::ValuePointer ? "PDouble" : "PAnsiChar";
}

const char* pascal_result(Result r) {
  switch (r) {
    case Result::Int: return "LongInt";
    case Result::Dbl: return "Double";
    case Result::Sgl: return "Single";
    case Result::Name:
    case Result::NumText: return "PAnsiChar";
    case Result::DblCell: return "PDouble";
    case Result::SglCell: return "PSingle";
  }
  return "";
}

const char* pascal_convention(Family f) {
  switch (f) {
    case Family::Register: return "register";
    case Family::Stdcall: return "stdcall";
    case Family::Cdecl: return "cdecl";
  }
  return "";
}

std::string pascal_declaration(const ExportInfo& e) {
  std::string s = std::string("function ") + e.name;
  const Layout layout = layout_of(e.args);
  if (layout.count > 0) {
    s += "(";
    for (int i = 0; i < layout.count; ++i) {
      if (i) s += "; ";
      s += std::string(param_name(e, layout.params[i])) + ": " + pascal_type(layout.params[i]);
    }
    s += ")";
  }
  return s + ": " + pascal_result(e.result) + "; " + pascal_convention(e.family) +
         "; external JoydrvDll;\n";
}

// --- Python -----------------------------------------------------------------

const char* python_type(Param p) {
  switch (type_of(p)) {
    case ParamType::Int32: return "I32";
    case ParamType::Double: return "F64";
    case ParamType::Single: return "F32";
    case ParamType::Address: break;
  }
  return p == Param::ValuePointer ? "ADDRESS" : "TEXT";
}

const char* python_result(Result r) {
  switch (r) {
    case Result::Int: return "I32";
    case Result::Dbl: return "F64";
    case Result::Sgl: return "F32";
    case Result::Name:
    case Result::NumText: return "TEXT";
    case Result::DblCell:
    case Result::SglCell: break;
  }
  return "ADDRESS";
}

std::string python_declaration(const ExportInfo& e, const char* view, const char* indent) {
  std::string s = std::string(indent) + "self." + e.name + " = declare(" + view + "." + e.name +
                  ", " + python_result(e.result);
  const Layout layout = layout_of(e.args);
  for (int i = 0; i < layout.count; ++i) s += std::string(", ") + python_type(layout.params[i]);
  return s + ")\n";
}

// --- VBA --------------------------------------------------------------------

std::string vba_param(const ExportInfo& e, Param p) {
  const std::string name = param_name(e, p);
  switch (type_of(p)) {
    case ParamType::Int32: return "ByVal " + name + " As Long";
    case ParamType::Double: return "ByVal " + name + " As Double";
    case ParamType::Single: return "ByVal " + name + " As Single";
    case ParamType::Address: break;
  }
  return p == Param::ValuePointer ? "ByRef " + name + " As Double" : "ByVal " + name + " As String";
}

std::string vba_result(Result r, bool vba7) {
  switch (r) {
    case Result::Int: return "Long";
    case Result::Dbl: return "Double";
    case Result::Sgl: return "Single";
    default: break;
  }
  return vba7 ? "LongPtr" : "Long";
}

// The stdcall family: what 32-bit VBA can call, declared alike for every Office.
std::string vba_block(const char* dll, bool vba7) {
  std::string s = std::string("Public Const DriverDll = \"") + dll + "\"\n";
  for (const ExportInfo& e : kExports) {
    if (e.family != Family::Stdcall) continue;
    s += std::string("Public Declare ") + (vba7 ? "PtrSafe " : "") + "Function " + e.name +
         " Lib \"" + dll + "\" (";
    const Layout layout = layout_of(e.args);
    for (int i = 0; i < layout.count; ++i) {
      if (i) s += ", ";
      s += vba_param(e, layout.params[i]);
    }
    s += ") As " + vba_result(e.result, vba7) + "\n";
  }
  return s;
}

// --- the calls of every export, for the Pascal test host ---------------------

// The reply of a channel that does not exist as a number text.
const char* reply_text(int32_t reply) {
  switch (reply) {
    case 777: return " 7.77000000000000E+002";
    case -777: return "-7.77000000000000E+002";
    default: break;
  }
  return " 0.00000000000000E+000";
}

// Returns the Pascal arguments of a call that names channel 99, which does
// not exist, with a value of 0: taken the other way round, the call would
// write channel 0 and answer otherwise.
std::string missing_channel_args(const ExportInfo& e) {
  const Layout layout = layout_of(e.args);
  if (layout.count == 0) return "";
  std::string s = "(";
  for (int i = 0; i < layout.count; ++i) {
    if (i) s += ", ";
    const Param p = layout.params[i];
    const bool channel = role_name(p)[0] == 'c';
    switch (type_of(p)) {
      case ParamType::Int32: s += channel ? "99" : "0"; break;
      case ParamType::Double: s += channel ? "99.0" : "0.0"; break;
      case ParamType::Single: s += "0.0"; break;
      case ParamType::Address: s += p == Param::ValuePointer ? "@Zero" : channel ? "'99'" : "'0'"; break;
    }
  }
  return s + ")";
}

}  // namespace

// Identification exports ignore their argument; their parameter says so.
const char* param_name(const ExportInfo& e, Param p) {
  return e.form == Form::Ident ? "ignored" : role_name(p);
}

std::string pascal_unit() {
  std::string s =
      "{ joydrv: every export of joydrv32.dll (32-bit programs) and joydrv64.dll\n"
      "  (64-bit programs) for Free Pascal and Delphi.\n" +
      prefixed(generated_note(), "  ") +
      "\n\n"
      "  32 bits: Pascal's register convention is the register family's own (the\n"
      "  bare names): the first three integer or pointer arguments in EAX, EDX\n"
      "  and ECX, doubles and further arguments pushed left to right, the callee\n"
      "  removes them. stdcall (names beginning \"std\") and cdecl (names\n"
      "  beginning \"c\") push right to left; stdcall's callee removes the\n"
      "  arguments, cdecl's caller. 64 bits: the three directives name the one\n"
      "  Win64 convention. The two-double forms take the channel first on both.\n\n"
      "  Names, title and detail are static texts of the driver. The number text\n"
      "  of a text form and the cell a pointer form points to belong to the\n"
      "  calling thread: valid until its next call of that form, its end or the\n"
      "  driver's unload; copy them. A text that is not a number, or nil, reads\n"
      "  as 0 (as a channel: channel 0). }\n"
      "unit joydrv;\n\n"
      "{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}\n\n"
      "interface\n\n"
      "const\n"
      "{$IFDEF WIN64}\n"
      "  JoydrvDll = 'joydrv64.dll';\n"
      "{$ELSE}\n"
      "  JoydrvDll = 'joydrv32.dll';\n"
      "{$ENDIF}\n";
  // One paragraph per value form, in the table's order.
  for (int i = 0; i < kExportCount; ++i) {
    if (i == 0 || kExports[i].form != kExports[i - 1].form) s += "\n";
    s += pascal_declaration(kExports[i]);
  }
  return s + "\nimplementation\n\nend.\n";
}

std::string pascal_calls() {
  std::string s =
      "{ Calls every export of the unit joydrv once, with channel 99, which does\n"
      "  not exist, and checks each reply and that the stack pointer comes back\n"
      "  where it was: a declaration whose convention, parameters or result\n"
      "  disagree with the driver gives another answer or moves the stack. It\n"
      "  prints \"pascal unit host: ok\", or each wrong reply and exits with 1.\n" +
      prefixed(generated_note(), "  ") +
      " }\n"
      "program pascal_unit_host;\n\n"
      "{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}\n"
      "{$APPTYPE CONSOLE}\n"
      "{$ASMMODE INTEL}\n\n"
      "uses joydrv;\n\n"
      "var\n"
      "  Failures: Integer = 0;\n"
      "  Zero: Double = 0.0;\n"
      "  Top: PtrUInt;\n"
      "  Ok: Boolean;\n\n"
      "{ The caller's stack pointer, less the return address. }\n"
      "function StackTop: PtrUInt; assembler; nostackframe;\n"
      "asm\n"
      "{$IFDEF CPU386}\n"
      "  mov eax, esp\n"
      "{$ELSE}\n"
      "  mov rax, rsp\n"
      "{$ENDIF}\n"
      "end;\n\n"
      "procedure Check(Ok: Boolean; const What: AnsiString);\n"
      "begin\n"
      "  if not Ok then\n"
      "  begin\n"
      "    WriteLn('wrong: ', What);\n"
      "    Inc(Failures);\n"
      "  end;\n"
      "end;\n\n"
      "function Same(a, b: PAnsiChar): Boolean;\n"
      "begin\n"
      "  Same := AnsiString(a) = AnsiString(b);\n"
      "end;\n\n"
      "begin\n";
  for (const ExportInfo& e : kExports) {
    const std::string call = std::string(e.name) + missing_channel_args(e);
    std::string quoted;
    for (char c : call) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    std::string cond;
    if (e.core_op == CoreOp::none) {
      // The constant single of stdeas and ceas, or of the cell pceas points to.
      cond = call + (e.result == Result::SglCell ? "^" : "") + " = Single(77.77)";
    } else {
      const CoreOpInfo& op = core_op(e.core_op);
      const std::string reply = std::to_string(op.reply);
      if (op.channels == ChannelKind::None) {
        cond = std::string("Same(") + call + ", " + op.name + ")";  // titre, detail
      } else if (op.result == CoreResult::Name) {
        cond = std::string("Same(") + call + ", '')";
      } else {
        switch (e.result) {
          case Result::Int:
          case Result::Dbl:
          case Result::Sgl: cond = call + " = " + reply; break;
          case Result::DblCell:
          case Result::SglCell: cond = call + "^ = " + reply; break;
          case Result::NumText:
            cond = std::string("Same(") + call + ", '" + reply_text(op.reply) + "')";
            break;
          case Result::Name: cond = std::string("Same(") + call + ", '')"; break;
        }
      }
    }
    s += "  Top := StackTop;\n  Ok := " + cond + ";\n  Check(Ok and (StackTop = Top), '" +
         quoted + "');\n";
  }
  return s +
         "  if Failures > 0 then\n"
         "  begin\n"
         "    WriteLn('pascal unit host: ', Failures, ' FAILED');\n"
         "    Halt(1);\n"
         "  end;\n"
         "  WriteLn('pascal unit host: ok');\n"
         "end.\n";
}

std::string python_module() {
  std::string s =
      "\"\"\"joydrv: every export of joydrv32.dll (32-bit Python) and joydrv64.dll\n"
      "(64-bit Python) through ctypes, typed as the driver defines them.\n\n" +
      std::string(generated_note()) +
      "\n\n"
      "    import joydrv\n"
      "    drv = joydrv.Driver()            # the DLL beside this module, or in ../bin\n"
      "    drv = joydrv.Driver(r\"C:\\\\path\\\\joydrv32.dll\")   # or the one given\n"
      "    print(drv.stdead(0), drv.cnea(0).decode(\"ascii\"))\n\n"
      "The DLL is loaded by its full path: from Python 3.8 on, Windows' ctypes\n"
      "loads a bare DLL name only from python.exe's folder, System32 and the\n"
      "folders given to os.add_dll_directory, never from the script's folder,\n"
      "the current folder or PATH.\n\n"
      "On 32 bits the stdcall family (names beginning \"std\") is called through\n"
      "WinDLL and the cdecl family (names beginning \"c\") through CDLL; ctypes\n"
      "cannot call the register family (the bare names), which only a 64-bit\n"
      "Python has, where the three families are one convention. Texts come back\n"
      "as bytes. The pointer forms take and give addresses as ints: psad's value\n"
      "as ctypes.byref(ctypes.c_double(x)), a cell read back with\n"
      "ctypes.c_double.from_address(drv.pstdead(0)).value. Number texts and the\n"
      "cells of the pointer forms belong to the calling thread until its next\n"
      "call of that form, its end or the driver's unload: copy them at once. A\n"
      "text that is not a number, or None, reads as 0 (channel 0).\n"
      "\"\"\"\n"
      "import ctypes\n"
      "import os\n"
      "import struct\n\n"
      "# The pointer size tells which Python this is, and so which DLL it loads.\n"
      "BITS = 8 * struct.calcsize(\"P\")\n"
      "DLL_NAME = \"joydrv64.dll\" if BITS == 64 else \"joydrv32.dll\"\n"
      "HERE = os.path.dirname(os.path.abspath(__file__))\n\n"
      "I32 = ctypes.c_int32   # channels, integer values and results\n"
      "F64 = ctypes.c_double  # doubles\n"
      "F32 = ctypes.c_float   # singles\n"
      "TEXT = ctypes.c_char_p  # texts: bytes going in, bytes coming back\n"
      "ADDRESS = ctypes.c_void_p  # a double's address going in, a cell's coming back\n\n\n"
      "def dll_path(path=None):\n"
      "    \"\"\"Returns the full path of the driver to load: PATH when given (the DLL\n"
      "    itself, or a folder holding DLL_NAME), else DLL_NAME beside this module,\n"
      "    else in the bin folder beside this module's folder (the ZIP's layout).\n"
      "    Raises FileNotFoundError saying where it looked.\"\"\"\n"
      "    if path is not None:\n"
      "        path = os.path.abspath(path)\n"
      "        candidates = [os.path.join(path, DLL_NAME)] if os.path.isdir(path) else [path]\n"
      "    else:\n"
      "        candidates = [os.path.join(HERE, DLL_NAME),\n"
      "                      os.path.join(os.path.dirname(HERE), \"bin\", DLL_NAME)]\n"
      "    for candidate in candidates:\n"
      "        if os.path.isfile(candidate):\n"
      "            return candidate\n"
      "    raise FileNotFoundError(\"%s not found (this Python is %d-bit): looked for %s\"\n"
      "                            % (DLL_NAME, BITS, \" and \".join(candidates)))\n\n\n"
      "def declare(function, restype, *argtypes):\n"
      "    \"\"\"Gives an export its result and argument types; without them ctypes\n"
      "    would take every result for an int and every float for an error.\"\"\"\n"
      "    function.restype = restype\n"
      "    function.argtypes = list(argtypes)\n"
      "    return function\n\n\n"
      "class Driver:\n"
      "    \"\"\"The driver's exports as methods, loaded from dll_path(path).\"\"\"\n\n"
      "    def __init__(self, path=None):\n"
      "        self.path = dll_path(path)\n"
      "        # The DLL's folder joins the search for the DLLs it loads itself.\n"
      "        if hasattr(os, \"add_dll_directory\"):\n"
      "            self._folder = os.add_dll_directory(os.path.dirname(self.path))\n"
      "        std = ctypes.WinDLL(self.path)\n"
      "        cdl = ctypes.CDLL(self.path)\n";
  for (const ExportInfo& e : kExports)
    if (e.family != Family::Register)
      s += python_declaration(e, e.family == Family::Stdcall ? "std" : "cdl", "        ");
  s += "        # The register family: one convention with the others on 64 bits only.\n"
       "        if BITS == 64:\n"
       "            reg = ctypes.CDLL(self.path)\n";
  for (const ExportInfo& e : kExports)
    if (e.family == Family::Register) s += python_declaration(e, "reg", "            ");
  return s;
}

std::string vba_module() {
  return "Attribute VB_Name = \"joydrv\"\n"
         "' joydrv: the exports of joydrv32.dll and joydrv64.dll that VBA can call,\n"
         "' the stdcall family (names beginning \"std\", and titreparam, detailparam),\n"
         "' for 64-bit Office (joydrv64.dll), 32-bit Office 2010 and later (VBA 7,\n"
         "' joydrv32.dll) and Office 2007 and earlier (VBA 6: no PtrSafe, Long for\n"
         "' LongPtr). Import it into the VBA project beside your own module.\n" +
         prefixed(generated_note(), "' ") +
         "\n'\n"
         "' Lib names the DLL alone, so Office must find it: put it in a folder on\n"
         "' PATH, or load it by its full path first (LoadDriver below), after which\n"
         "' every Declare finds the module already loaded. ChDir does not help across\n"
         "' drives or on a network path.\n"
         "'\n"
         "' Texts come back as addresses: TextAt copies one into a String. Number\n"
         "' texts belong to the calling thread until its next text-form call, its\n"
         "' end or the driver's unload. A String that is not a number reads as 0,\n"
         "' and so does vbNullString (a null pointer): as a channel, channel 0. Write\n"
         "' numbers with Str (a point, whatever the locale), never CStr, which gives\n"
         "' a decimal comma in many locales and so reads as 0.\n"
         "'\n"
         "' 32-bit VBA cannot Declare the cdecl family. The integer memory has no\n"
         "' stdcall read-back (stdrsa): read it through crsa with DispCallFunc and\n"
         "' the cdecl convention (CC_CDECL, 1), as ReadIntegerOutput below does.\n"
         "Option Explicit\n\n"
         "#If VBA7 Then\n"
         "Private Declare PtrSafe Function lstrlenA Lib \"kernel32\" (ByVal p As LongPtr) As Long\n"
         "Private Declare PtrSafe Sub CopyText Lib \"kernel32\" Alias \"RtlMoveMemory\" _\n"
         "    (ByVal target As String, ByVal source As LongPtr, ByVal n As Long)\n"
         "Private Declare PtrSafe Function LoadLibraryA Lib \"kernel32\" (ByVal path As String) As LongPtr\n"
         "Private Declare PtrSafe Function GetProcAddress Lib \"kernel32\" _\n"
         "    (ByVal module As LongPtr, ByVal name As String) As LongPtr\n"
         "Private Declare PtrSafe Function DispCallFunc Lib \"oleaut32\" (ByVal instance As LongPtr, _\n"
         "    ByVal offset As LongPtr, ByVal convention As Long, ByVal result As Integer, _\n"
         "    ByVal count As Long, ByRef types As Integer, ByRef args As LongPtr, _\n"
         "    ByRef value As Variant) As Long\n"
         "#Else\n"
         "Private Declare Function lstrlenA Lib \"kernel32\" (ByVal p As Long) As Long\n"
         "Private Declare Sub CopyText Lib \"kernel32\" Alias \"RtlMoveMemory\" _\n"
         "    (ByVal target As String, ByVal source As Long, ByVal n As Long)\n"
         "Private Declare Function LoadLibraryA Lib \"kernel32\" (ByVal path As String) As Long\n"
         "Private Declare Function GetProcAddress Lib \"kernel32\" _\n"
         "    (ByVal module As Long, ByVal name As String) As Long\n"
         "Private Declare Function DispCallFunc Lib \"oleaut32\" (ByVal instance As Long, _\n"
         "    ByVal offset As Long, ByVal convention As Long, ByVal result As Integer, _\n"
         "    ByVal count As Long, ByRef types As Integer, ByRef args As Long, _\n"
         "    ByRef value As Variant) As Long\n"
         "#End If\n\n"
         "#If Win64 Then\n" +
         vba_block("joydrv64.dll", true) + "#ElseIf VBA7 Then\n" + vba_block("joydrv32.dll", true) +
         "#Else\n" + vba_block("joydrv32.dll", false) +
         "#End If\n\n"
         "' Copies a library text into a String; the library keeps the original.\n"
         "#If VBA7 Then\n"
         "Public Function TextAt(ByVal p As LongPtr) As String\n"
         "#Else\n"
         "Public Function TextAt(ByVal p As Long) As String\n"
         "#End If\n"
         "    Dim n As Long\n"
         "    n = lstrlenA(p)\n"
         "    TextAt = String$(n, vbNullChar)\n"
         "    If n > 0 Then CopyText TextAt, p, n\n"
         "End Function\n\n"
         "' Loads DriverDll (the one of this Office's size) from FOLDER by its full\n"
         "' path, for example LoadDriver(ThisWorkbook.Path), so that every Declare\n"
         "' above finds it; returns False when it did not load (no such file, or a\n"
         "' DLL of the other Office size).\n"
         "Public Function LoadDriver(ByVal folder As String) As Boolean\n"
         "    LoadDriver = LoadLibraryA(folder & \"\\\" & DriverDll) <> 0\n"
         "End Function\n\n"
         "' Reads the integer memory of analog output CHANNEL back through the\n"
         "' cdecl crsa, which 32-bit VBA cannot Declare; the driver must be loaded\n"
         "' (LoadDriver, or any call above). Gives -777 for a channel that does not\n"
         "' exist, as crsa does.\n"
         "Public Function ReadIntegerOutput(ByVal channel As Long) As Long\n"
         "    Dim types(0) As Integer, values(0) As Variant, result As Variant\n"
         "#If VBA7 Then\n"
         "    Dim args(0) As LongPtr, module As LongPtr\n"
         "#Else\n"
         "    Dim args(0) As Long, module As Long\n"
         "#End If\n"
         "    module = LoadLibraryA(DriverDll)\n"
         "    values(0) = channel\n"
         "    types(0) = vbLong\n"
         "    args(0) = VarPtr(values(0))\n"
         "    ' 1 is CC_CDECL: the caller removes the argument.\n"
         "    If DispCallFunc(0, GetProcAddress(module, \"crsa\"), 1, vbLong, 1, types(0), _\n"
         "        args(0), result) <> 0 Then Err.Raise 5, \"ReadIntegerOutput\", \"crsa not found\"\n"
         "    ReadIntegerOutput = result\n"
         "End Function\n";
}

}  // namespace joydrv::gen
