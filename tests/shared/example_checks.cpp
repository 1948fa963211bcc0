// Runs the checks of a Python or VBA host example against the driver, in
// the example's order, as that host makes them: each export is called by
// its name with the example's arguments, typed by its row of the export
// table, and must give the answer the example expects. The hosts' own
// runtimes are not here; their expectations are.
//   example_checks DRIVER.dll EXAMPLE_FILE
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host_examples.h"
#include "typed_calls.h"

namespace {

using examples::Check;
using examples::Literal;
using joydrv::ExportInfo;
using joydrv::Param;
using joydrv::ParamType;
using joydrv::Result;

// Sets the argument of one parameter from the example's literal; returns
// what is wrong with the literal, or an empty text.
std::string set_argument(Param p, const Literal& l, probe::ArgValues& a) {
  const ParamType type = joydrv::type_of(p);
  const bool number = l.kind == Literal::Integer || l.kind == Literal::Real;
  if (type == ParamType::Int32 && l.kind != Literal::Integer) return "an integer argument";
  if ((type == ParamType::Double || type == ParamType::Single) && !number) return "a number";
  if (type == ParamType::Address && (l.kind != Literal::Text || p == Param::ValuePointer))
    return "a text";
  switch (p) {
    case Param::Channel: a.channel = std::strtol(l.text.c_str(), nullptr, 10); break;
    case Param::Value: a.value = std::strtol(l.text.c_str(), nullptr, 10); break;
    case Param::ChannelDouble: a.channel_bits = t::bits(std::strtod(l.text.c_str(), nullptr)); break;
    case Param::ValueDouble: a.value_bits = t::bits(std::strtod(l.text.c_str(), nullptr)); break;
    case Param::ValueSingle: a.single_bits = t::bits(std::strtof(l.text.c_str(), nullptr)); break;
    case Param::ChannelText: a.text = l.text.c_str(); break;
    case Param::ValueText: a.value_text = l.text.c_str(); break;
    case Param::ValuePointer: break;
  }
  return "";
}

// Returns the answer as the host sees it, and whether it is the one wanted.
bool answer_is(const ExportInfo& e, const t::TypedResult& r, const Check& c, std::string& seen) {
  char buffer[64];
  switch (e.result) {
    case Result::Int:
      std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(r.integer));
      seen = buffer;
      return c.wanted.kind == Literal::Integer &&
             r.integer == std::strtol(c.wanted.text.c_str(), nullptr, 10);
    case Result::Dbl:
    case Result::Sgl: {
      // A single result reaches the host as the double of the same value;
      // a single wanted is the single nearest its number.
      const double got = t::dbl(r.real_bits);
      std::snprintf(buffer, sizeof buffer, "%.17g", got);
      seen = buffer;
      const double want = c.wanted.kind == Literal::Single
                              ? static_cast<double>(std::strtof(c.wanted.text.c_str(), nullptr))
                              : std::strtod(c.wanted.text.c_str(), nullptr);
      return c.wanted.kind != Literal::Text && t::bits(got) == t::bits(want);
    }
    case Result::Name:
    case Result::NumText: {
      const char* text = static_cast<const char*>(r.address);
      seen = text == nullptr ? "(null)" : "\"" + std::string(text) + "\"";
      return c.as_text && c.wanted.kind == Literal::Text && text != nullptr &&
             c.wanted.text == text;
    }
    case Result::DblCell:
    case Result::SglCell: break;
  }
  seen = "a result cell, which no example reads";
  return false;
}

// Runs one check; prints it and returns whether it passed.
bool run(HMODULE driver, const std::string& file, const Check& c) {
  const ExportInfo* e = joydrv::find_export(c.name.c_str());
  std::string fault;
  probe::ArgValues a;
  const void* function = nullptr;
  if (e == nullptr) {
    fault = "is not an export";
  } else if (e->family == joydrv::Family::Register) {
    fault = "is of the register family, which this host cannot call";
  } else if (static_cast<int>(c.args.size()) != joydrv::layout_of(e->args).count) {
    fault = "takes " + std::to_string(joydrv::layout_of(e->args).count) + " arguments, not " +
            std::to_string(c.args.size());
  } else if ((function = reinterpret_cast<const void*>(GetProcAddress(driver, c.name.c_str()))) ==
             nullptr) {
    fault = "is not exported by the driver";
  } else {
    const joydrv::Layout layout = joydrv::layout_of(e->args);
    for (int i = 0; i < layout.count && fault.empty(); ++i) {
      const std::string wrong = set_argument(layout.params[i], c.args[i], a);
      if (!wrong.empty()) fault = "wants " + wrong + " at argument " + std::to_string(i + 1);
    }
  }
  if (!fault.empty()) {
    std::printf("%s line %d: %s %s\n", file.c_str(), c.line, c.name.c_str(), fault.c_str());
    return false;
  }
  std::string seen;
  const bool ok = answer_is(*e, t::call_typed(*e, function, a), c, seen);
  std::printf("%s line %d: %s gives %s%s%s\n", file.c_str(), c.line, c.name.c_str(), seen.c_str(),
              ok ? "" : ", the example expects ", ok ? "" : c.wanted.text.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: example_checks DRIVER.dll EXAMPLE_FILE\n");
    return 2;
  }
  const std::string path = argv[2];
  const std::string file = path.substr(path.find_last_of("/\\") + 1);
  const examples::Language language = file.size() > 3 && file.compare(file.size() - 3, 3, ".py") == 0
                                          ? examples::Language::Python
                                          : examples::Language::Vba;
  const examples::Checks checks = examples::read_checks(examples::read_lines(path, language), language);
  HMODULE driver = LoadLibraryA(argv[1]);
  if (driver == nullptr) {
    std::printf("example_checks: cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 2;
  }
  int wrong = static_cast<int>(checks.errors.size());
  for (const std::string& error : checks.errors) std::printf("%s %s\n", file.c_str(), error.c_str());
  for (const Check& c : checks.checks) wrong += run(driver, file, c) ? 0 : 1;
  if (checks.checks.empty()) {
    std::printf("%s: no checks found\n", file.c_str());
    ++wrong;
  }
  std::printf("example_checks: %s: %d checks, %d wrong\n", file.c_str(),
              static_cast<int>(checks.checks.size()), wrong);
  return wrong == 0 ? 0 : 1;
}
