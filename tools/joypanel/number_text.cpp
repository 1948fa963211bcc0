#include "number_text.h"

#include <cstdint>
#include <cstring>

#include "numbers/numtext.h"

namespace panel {

bool read_number_text(const std::string& text, double* value) {
  const uint64_t bits = joydrv::NOMBREDECHAINE(text.c_str());
  std::memcpy(value, &bits, sizeof *value);
  if (bits != 0) return true;
  // The rule reads both a zero and any text outside its grammar as +0.
  // Whether a text is in the grammar depends on where its digits stand,
  // not on their values, so the same text with every digit of its
  // significand made 1 and every digit of its exponent made 0 reads as a
  // number other than 0 exactly when the text is a number (a zero).
  std::string probe = text;
  bool exponent = false;
  for (char& c : probe) {
    if (c == 'e' || c == 'E') exponent = true;
    if (c >= '0' && c <= '9') c = exponent ? '0' : '1';
  }
  return joydrv::NOMBREDECHAINE(probe.c_str()) != 0;
}

std::string why_not_a_number(const std::string& text) {
  const size_t comma = text.find(',');
  if (comma != std::string::npos) {
    std::string pointed = text;
    pointed[comma] = '.';
    double unused;
    if (read_number_text(pointed, &unused))
      return "the driver reads it as 0; write its decimal point as a point: " + pointed;
  }
  if (text.size() > 255) return "the driver reads a text of more than 255 characters as 0";
  if (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    return "the driver reads it as 0, since blanks may only come before the number";
  if (text.find_first_of("0123456789") == std::string::npos)
    return "the driver reads a text without digits as 0";
  return "the driver reads it as 0 (blanks, a sign, digits, a point and an exponent only)";
}

}  // namespace panel
