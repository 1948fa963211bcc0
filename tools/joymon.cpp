// joymon: prints every channel of a driver of this interface, with its
// name and current reading, the remembered outputs, and the driver's title
// and detail. Only the driver's exports are used, looked up by name.
#include <windows.h>

#include <cstdio>

#include "joydrv32.h"

namespace {

using StdName = const char*(JOYDRV_STDCALL*)(int32_t);
using StdText = const char*(JOYDRV_STDCALL*)();
using StdInt = int32_t(JOYDRV_STDCALL*)(int32_t);
using StdDbl = double(JOYDRV_STDCALL*)(int32_t);
using CInt = int32_t(JOYDRV_CDECL*)(int32_t);

struct Driver {
  StdText title, detail;
  StdName analog_name, button_name, output_name, relay_name;
  StdInt read_int, read_button, read_relay;
  StdDbl read_double, read_output;
  CInt read_output_int;
};

template <typename F>
bool resolve(HMODULE module, const char* name, F* out) {
  *out = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  if (*out == nullptr) std::fprintf(stderr, "joymon: the driver lacks %s\n", name);
  return *out != nullptr;
}

bool load(HMODULE m, Driver* d) {
  bool ok = true;
  ok &= resolve(m, "stdtitre", &d->title);
  ok &= resolve(m, "stddetail", &d->detail);
  ok &= resolve(m, "stdnea", &d->analog_name);
  ok &= resolve(m, "stdneb", &d->button_name);
  ok &= resolve(m, "stdnsad", &d->output_name);
  ok &= resolve(m, "stdnsb", &d->relay_name);
  ok &= resolve(m, "stdea", &d->read_int);
  ok &= resolve(m, "stdeb", &d->read_button);
  ok &= resolve(m, "stdrsb", &d->read_relay);
  ok &= resolve(m, "stdead", &d->read_double);
  ok &= resolve(m, "stdrsad", &d->read_output);
  ok &= resolve(m, "crsa", &d->read_output_int);
  return ok;
}

void print_snapshot(const Driver& d) {
  std::printf("%s\n%s\n\n", d.title(), d.detail());
  std::printf("analog inputs\n");
  for (int32_t ch = 0; ch < 7; ++ch)
    std::printf("  %d  %-14s %8d %18.8f\n", ch, d.analog_name(ch), d.read_int(ch),
                d.read_double(ch));
  std::printf("buttons\n");
  for (int32_t ch = 0; ch < 10; ++ch)
    std::printf("  %d  %-14s %s\n", ch, d.button_name(ch),
                d.read_button(ch) ? "pressed" : "released");
  std::printf("analog output\n  0  %-14s %8d %18.8f\n", d.output_name(0),
              d.read_output_int(0), d.read_output(0));
  std::printf("relays\n");
  for (int32_t ch = 0; ch < 4; ++ch)
    std::printf("  %d  %-14s %s\n", ch, d.relay_name(ch), d.read_relay(ch) ? "on" : "off");
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = "joydrv32.dll";
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '-') path = argv[i];
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) {
    std::fprintf(stderr, "joymon: cannot load %s (error %lu)\n", path, GetLastError());
    return 2;
  }
  Driver driver;
  if (!load(module, &driver)) return 2;
  print_snapshot(driver);
  FreeLibrary(module);
  return 0;
}
