// export_reference: writes what the export table says in the forms its
// readers need, so that no list of exports is written twice by hand.
//
//   export_reference --markdown OUT.md         the export reference for users
//   export_reference --import-def DLL OUT.def  the names of the import library
//   export_reference --bindings DIR          joydrv.pas, joydrv.py and joydrv.bas
//   export_reference --pascal-calls OUT.pas  a Pascal host calling every export
//   export_reference --wrong-architecture BITS OUT.s
//                                        the member that answers a host of
//                                        BITS bits given the other import library
//
// The import library's .def lists each stdcall and register-family name as
// the compilers decorate it (name@N, N counting every argument byte,
// registers included) and each cdecl name bare; dlltool --kill-at binds
// each to the undecorated export.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bindings.h"
#include "exports/export_info.h"

namespace {

using namespace joydrv;

const char* family_name(Family f) {
  switch (f) {
    case Family::Register: return "register";
    case Family::Stdcall: return "stdcall";
    case Family::Cdecl: return "cdecl";
  }
  return "";
}

const char* type_name(Param p) {
  switch (type_of(p)) {
    case ParamType::Int32: return "int32_t";
    case ParamType::Double: return "double";
    case ParamType::Single: return "float";
    case ParamType::Address: break;
  }
  return p == Param::ValuePointer ? "const double*" : "const char*";
}

const char* result_type(Result r) {
  switch (r) {
    case Result::Int: return "int32_t";
    case Result::Dbl: return "double";
    case Result::Sgl: return "float";
    case Result::Name:
    case Result::NumText: return "const char*";
    case Result::DblCell: return "const double*";
    case Result::SglCell: return "const float*";
  }
  return "";
}

const char* result_meaning(Result r) {
  switch (r) {
    case Result::Int: return "integer";
    case Result::Dbl: return "double";
    case Result::Sgl: return "single";
    case Result::Name: return "library text";
    case Result::NumText: return "number text (thread's buffer)";
    case Result::DblCell: return "address of the thread's double cell";
    case Result::SglCell: return "address of the thread's single cell";
  }
  return "";
}

// Returns the C declaration of an export, without its convention.
std::string declaration(const ExportInfo& e) {
  std::string s = std::string(result_type(e.result)) + " " + e.name + "(";
  const Layout layout = layout_of(e.args);
  if (layout.count == 0) s += "void";
  for (int i = 0; i < layout.count; ++i) {
    if (i) s += ", ";
    s += std::string(type_name(layout.params[i])) + " " + gen::param_name(e, layout.params[i]);
  }
  return s + ")";
}

// Returns the name the import library binds to the export.
std::string decorated(const ExportInfo& e) {
  if (e.family == Family::Cdecl) return e.name;
  return std::string(e.name) + "@" + std::to_string(x86_argument_bytes(e.args));
}

struct Section {
  Form form;
  const char* title;
};
const Section kSections[] = {
    {Form::Core, "Core operations"},
    {Form::Ident, "Identification with an ignored argument"},
    {Form::Forward, "Stdcall and cdecl forwarders"},
    {Form::AllDouble, "All-double forms"},
    {Form::Single, "Single forms"},
    {Form::Pointer, "Pointer forms"},
    {Form::Text, "Text forms"},
};

std::string markdown() {
  std::string s =
      "# Exports\n\n"
      "<!-- Written by tools/gen/export_reference.cpp from src/exports/export_table.h;\n"
      "     a test compares this file with what the table gives. Do not edit by hand. -->\n\n"
      "joydrv32.dll (32-bit hosts) and joydrv64.dll (64-bit hosts) export the " +
      std::to_string(kExportCount) +
      " functions below, each under exactly its name, undecorated.\n"
      "The header `include/joydrv32.h` declares them with their conventions.\n\n"
      "On 32-bit x86 the register family takes the first three integer or\n"
      "address arguments in EAX, EDX and ECX and pushes the others, every\n"
      "double among them, left to right; stdcall and cdecl push every argument\n"
      "right to left. Stdcall and register functions remove their stack\n"
      "arguments (\"bytes removed\"), cdecl ones leave them to the caller.\n"
      "Integers and addresses come back in EAX, doubles and singles on the x87\n"
      "stack. \"Import name\" is the symbol the import libraries\n"
      "`libjoydrv32.dll.a` and `joydrv32.lib` bind to the export. A declaration shows the\n"
      "parameters in the order the host passes them, the channel first; on\n"
      "32-bit x86 the header declares `sadouble` and `sbdouble` with their\n"
      "two parameters reversed (value, then channel), since a C compiler\n"
      "pushes right to left where the register family pushes left to right.\n\n"
      "On 64-bit Windows the three families are one convention: integer and\n"
      "address arguments in RCX, RDX, R8 and R9 and doubles and singles in\n"
      "XMM0 to XMM3, by position, so the register family's two-double forms\n"
      "take the channel first; the caller reserves 32 bytes of shadow space\n"
      "and removes any stack arguments itself; integers and addresses come\n"
      "back in RAX, doubles and singles in XMM0. The import library\n"
      "`libjoydrv64.dll.a` binds each export under its own name; the columns\n"
      "\"Bytes removed\" and \"Import name\" are the 32-bit driver's. Where it\n"
      "rounds by the caller's x87 control word, the 64-bit driver rounds by its\n"
      "MXCSR rounding mode.\n\n"
      "Results that live in the driver: the number text of a text form and the\n"
      "cell a pointer form points to belong to the calling thread and stay valid\n"
      "until the thread's next call of that form, the thread's end or the\n"
      "driver's unload, whichever comes first; a thread that hands such an\n"
      "address to another thread and ends leaves it dangling, so copy the value.\n"
      "Names, title and detail are static texts, valid until the unload. Never\n"
      "write into any of them nor free them.\n\n"
      "Texts given as numbers (the text forms' arguments) read by one grammar:\n"
      "optional leading blanks, a sign, digits with at most one point, an\n"
      "exponent, nothing after, at most 255 characters. Any other text reads\n"
      "as 0, and so does a null pointer: as a channel it names channel 0\n"
      "(`stdsbstr(NULL, \"1\")` switches relay A on).\n\n"
      "A channel that does not exist gets its operation's reply, in the\n"
      "form's own type:\n\n"
      "| Operation | Channels | Reply | Output |\n|---|---|---|---|\n";
  for (const CoreOpInfo& op : kCoreOps) {
    const uint32_t count = channel_count(op.channels);
    const std::string channels = count == 0   ? "none"
                                 : count == 1 ? "0"
                                              : "0 to " + std::to_string(count - 1);
    const std::string reply = op.channels == ChannelKind::None ? "-"
                        : op.result == CoreResult::Name  ? "\"\" (the empty name)"
                        : op.result == CoreResult::Dbl   ? std::to_string(op.reply) + ".0"
                                                         : std::to_string(op.reply);
    const char* output = "";
    switch (op.output) {
      case OutputUse::None: output = "-"; break;
      case OutputUse::ReadsSa: output = "reads MEMOSA"; break;
      case OutputUse::WritesSa: output = "writes MEMOSA"; break;
      case OutputUse::ReadsSad: output = "reads MEMOSAD"; break;
      case OutputUse::WritesSad: output = "writes MEMOSAD"; break;
      case OutputUse::ReadsSb: output = "reads MEMOSB"; break;
      case OutputUse::WritesSb: output = "writes MEMOSB"; break;
    }
    s += std::string("| `") + op.name + "` | " + channels + " | " + reply + " | " + output + " |\n";
  }
  for (const Section& section : kSections) {
    s += std::string("\n## ") + section.title + "\n\n" +
         "| Export | Family | Declaration | Bytes removed | Result | Reaches | Import name |\n"
         "|---|---|---|---|---|---|---|\n";
    for (const ExportInfo& e : kExports) {
      if (e.form != section.form) continue;
      const std::string removed = e.family == Family::Cdecl
                                      ? "0 (caller)"
                                      : std::to_string(x86_bytes_removed(e.family, e.args));
      const std::string reaches =
          e.core_op == CoreOp::none ? "none (a constant)"
                                    : std::string("`") + core_op(e.core_op).name + "`";
      s += std::string("| `") + e.name + "` | " + family_name(e.family) + " | `" +
           declaration(e) + "` | " + removed + " | " + result_meaning(e.result) + " | " +
           reaches + " | `" + decorated(e) + "` |\n";
    }
  }
  s += "\nThese names are not exported; looking them up finds nothing:\n";
  std::string line;
  for (const char* gap : kGapNames) {
    const std::string item = std::string(" `") + gap + "`";
    if (line.size() + item.size() > 72) {
      s += line + "\n";
      line.clear();
    }
    line += item;
  }
  return s + line + "\n";
}

std::string import_def(const char* library) {
  std::string s = std::string("; Written from the export table: decorated names for the import library.\n") +
                  "LIBRARY " + library + "\nEXPORTS\n";
  for (const ExportInfo& e : kExports) s += "  " + decorated(e) + "\n";
  return s;
}

// Returns the assembly of an object for BITS-bit hosts that defines every
// name such a host asks an import library for (the function and its
// __imp_ pointer) and refers to one symbol that nothing defines, named to
// say which import library the host needs. Added to the import library of
// the other architecture, it turns a host linked with the wrong one into
// an undefined reference that says so; the right library never holds it.
std::string wrong_architecture(int bits) {
  const bool x86 = bits == 32;
  // 32-bit C symbols carry a leading underscore; 64-bit ones do not.
  const std::string c = x86 ? "_" : "";
  const std::string marker = c + (x86 ? "joydrv_link_error_this_host_is_32_bit_use_libjoydrv32_dll_a"
                                      : "joydrv_link_error_this_host_is_64_bit_use_libjoydrv64_dll_a");
  std::string s = "# Written from the export table: every name a " + std::to_string(bits) +
                  "-bit host asks for, each leading to the\n# undefined " + marker + ".\n" +
                  "\t.data\n";
  for (const ExportInfo& e : kExports) {
    const std::string name = c + (x86 ? decorated(e) : std::string(e.name));
    s += "\t.globl " + name + "\n" + name + ":\n\t.globl __imp_" + name + "\n__imp_" + name + ":\n";
  }
  return s + (x86 ? "\t.long " : "\t.quad ") + marker + "\n";
}

bool write_file(const char* path, const std::string& text) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "export_reference: cannot write %s\n", path);
    return false;
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--markdown") == 0)
    return write_file(argv[2], markdown()) ? 0 : 1;
  if (argc == 4 && std::strcmp(argv[1], "--import-def") == 0)
    return write_file(argv[3], import_def(argv[2])) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "--bindings") == 0) {
    const std::string dir = argv[2];
    return write_file((dir + "/joydrv.pas").c_str(), joydrv::gen::pascal_unit()) &&
                   write_file((dir + "/joydrv.py").c_str(), joydrv::gen::python_module()) &&
                   write_file((dir + "/joydrv.bas").c_str(), joydrv::gen::vba_module())
               ? 0
               : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--pascal-calls") == 0)
    return write_file(argv[2], joydrv::gen::pascal_calls()) ? 0 : 1;
  if (argc == 4 && std::strcmp(argv[1], "--wrong-architecture") == 0 &&
      (std::strcmp(argv[2], "32") == 0 || std::strcmp(argv[2], "64") == 0))
    return write_file(argv[3], wrong_architecture(std::atoi(argv[2]))) ? 0 : 1;
  std::fprintf(stderr,
               "usage: export_reference --markdown OUT.md\n"
               "       export_reference --import-def DLL OUT.def\n"
               "       export_reference --bindings DIR\n"
               "       export_reference --pascal-calls OUT.pas\n"
               "       export_reference --wrong-architecture 32|64 OUT.s\n");
  return 2;
}
