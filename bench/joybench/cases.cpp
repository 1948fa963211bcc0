/*
 * Resolves a case's sides to callable addresses and filters the static table by run, title and use
 * of a driver.
 */
#include "cases.h"

#include <cstring>

#include "options.h"

namespace bench {

void* function_of(const Side& s, const Driver& d) {
  switch (s.from) {
    // Program sides have a null symbol in the table, so nothing is looked up and their loop
    // receives null.
    case From::Program: break;
    case From::Driver: return need_export(d, s.symbol);
    case From::Joystick: return need(g_joystick, "winmm.dll", s.symbol);
    case From::Runtime: return need(g_runtime, "msvcrt.dll", s.symbol);
    case From::Floor: return need(g_floor, "joyfloor.dll", s.symbol);
  }
  return nullptr;
}

bool calls_driver(const Case& k) { return k.a.from == From::Driver || k.b.from == From::Driver; }

// Without the platform option the equality picks the StandIn tables; the title match is
// case-sensitive.
bool selected(const Group& g) {
  return (g.run == Run::Platform) == g_options.platform &&
         (g_options.only == nullptr || std::strstr(g.title, g_options.only) != nullptr);
}

}  // namespace bench
