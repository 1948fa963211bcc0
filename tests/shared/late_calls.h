// The calls a host makes on a thread after the driver's thread detach, and
// their checks; shared by the thread-end test and its helper DLL.
#pragma once

#include <windows.h>

#include "bits.h"
#include "exports/export_types.h"
#include "numbers/numtext.h"

namespace late {

// The pointer, text and single forms the late calls use, from one driver.
struct Forms {
  JOY_FN_TYPE(pead) pead = nullptr;
  JOY_FN_TYPE(psad) psad = nullptr;
  JOY_FN_TYPE(pceas) pceas = nullptr;
  JOY_FN_TYPE(csadstr) csadstr = nullptr;
  JOY_FN_TYPE(stdeadstr) stdeadstr = nullptr;
  bool complete() const { return pead && psad && pceas && csadstr && stdeadstr; }
};

// Looks the forms up in the driver.
inline Forms resolve(HMODULE driver) {
  auto find = [driver](const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(driver, name));
  };
  Forms f;
  f.pead = reinterpret_cast<JOY_FN_TYPE(pead)>(find("pead"));
  f.psad = reinterpret_cast<JOY_FN_TYPE(psad)>(find("psad"));
  f.pceas = reinterpret_cast<JOY_FN_TYPE(pceas)>(find("pceas"));
  f.csadstr = reinterpret_cast<JOY_FN_TYPE(csadstr)>(find("csadstr"));
  f.stdeadstr = reinterpret_cast<JOY_FN_TYPE(stdeadstr)>(find("stdeadstr"));
  return f;
}

// The late calls use no function of the C runtime: at a thread's end a
// runtime DLL may already have had its detach, and would allocate its
// per-thread data again (Wine's msvcrt does, for strtod and snprintf).

// Writes the decimal digits of n, most significant first; returns their count.
inline int digits_of(unsigned n, char* out) {
  char reversed[12];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

// Writes the argument text "n.5" and the number text the driver gives for
// it: first digit, point, fourteen more digits, three exponent digits.
inline void texts_of(unsigned n, char* argument, char* number_text) {
  const int count = digits_of(n, argument);
  argument[count] = '.';
  argument[count + 1] = '5';
  argument[count + 2] = 0;
  char d[12];
  const int all = digits_of(n * 10 + 5, d);
  char* p = number_text;
  *p++ = ' ';
  *p++ = d[0];
  *p++ = '.';
  for (int i = 1; i < 15; ++i) *p++ = i < all ? d[i] : '0';
  const int exponent = all - 2;
  *p++ = 'E';
  *p++ = '+';
  *p++ = static_cast<char>('0' + exponent / 100);
  *p++ = static_cast<char>('0' + exponent / 10 % 10);
  *p++ = static_cast<char>('0' + exponent % 10);
  *p = 0;
}

// Tells whether two texts are equal.
inline bool same_text(const char* a, const char* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

// Reads a double cell of a channel that does not exist, then makes a
// pointer-form and a text-form call with this thread's own value n + 0.5,
// then a single cell and a text of channels that do not exist, and checks
// each answer again after the others; returns the count of wrong answers.
inline int call_and_check(const Forms& f, unsigned n) {
  const double value = n + 0.5;
  char argument[16], expected[joydrv::kNumberTextSize];
  texts_of(n, argument, expected);
  int wrong = 0;
  // pead and psad may share the thread's double cell: pead's answer is
  // checked before psad's overwrites it.
  const double* read = f.pead(9);
  if (t::bits_at(read) != t::bits(777.0)) ++wrong;
  const double* cell = f.psad(0, &value);
  const char* own_text = f.csadstr("0", argument);
  if (!same_text(own_text, expected)) ++wrong;
  const float* single = f.pceas(9);
  if (t::bits_at(cell) != t::bits(value)) ++wrong;
  if (t::single_bits_at(single) != t::bits(777.0f)) ++wrong;
  const char* reply = f.stdeadstr("9");
  if (!same_text(reply, " 7.77000000000000E+002")) ++wrong;
  if (reply != own_text) ++wrong;  // one text buffer per thread
  if (t::bits_at(cell) != t::bits(value)) ++wrong;
  return wrong;
}

}  // namespace late
