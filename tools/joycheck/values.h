// Results of exports as the probe sees them, the results the checks
// expect, and calls of the driver's exports through the probe of the ABI
// joycheck is built for.
#pragma once

#include <cstdint>
#include <string>

#include "arg_values.h"
#include "checks.h"
#include "bits/double_bits.h"

namespace joycheck {

using joydrv::CoreOp;
using probe::ArgValues;
using probe::Args;
using probe::ExportInfo;
using probe::Family;
using probe::Form;
using probe::Result;

// A result: an integer or address in the result register, a real (kept as
// the bits of the double it equals, every double and single result being
// one, so that comparisons are bit-exact), or a text.
struct Value {
  enum Kind { Missing, Int, Address, Real, Text } kind = Missing;
  uint64_t word = 0;
  uint64_t real_bits = 0;
  std::string text;
};

// Compares two results bit for bit.
bool operator==(const Value& a, const Value& b);
bool operator!=(const Value& a, const Value& b);

// Describes a result for a failure message, reals with their bits.
std::string describe(const Value& v);

// Returns a text argument or result as C would write it: NULL for a null
// pointer, else in quotes with tabs, line ends, quotes, backslashes and
// other control characters escaped, so that a report line stays one line
// and shows what was passed.
std::string quoted(const char* text);

// Builds the results the checks expect: an integer, a real from the bits
// of a double, from a double or from a single, a text.
Value int_value(int32_t i);
Value real_of_bits(uint64_t bits);
Value real_value(double d);
Value real_of_single(float f);
Value text_value(const std::string& t);

// Returns a real result as a double.
double double_of(const Value& v);

// The double of an integer result, as the all-double forms give it.
Value as_real(const Value& v);

// A real narrowed to single under rounding to nearest, as the single forms
// give it.
Value narrowed(const Value& v);

// The number text of a double: sign or blank, 15 significant digits,
// "E", the exponent's sign and three digits; the words for the others.
std::string number_text(double d);

// Calls an export through the probe; Missing, counted as left out, when
// the driver lacks it.
Value invoke(Group& g, const ExportInfo& e, const ArgValues& a);

// Calls an export of the table by name.
Value invoke(Group& g, const char* name, const ArgValues& a);

// Calls the export that is the core operation itself.
Value invoke(Group& g, CoreOp op, const ArgValues& a);

// Returns the text at an address result.
const char* text_at(const Value& address);

// The text an address result points to; a null address is no text.
Value text_of(const Value& address);

// The value in the cell a pointer form returned the address of.
Value cell_value(const ExportInfo& e, const Value& address);

// Returns arguments that name one channel.
ArgValues channel_args(int32_t ch);

}  // namespace joycheck
