// Fuzz target: doubles written as number texts.
//
// The first 8 bytes of the input (zero-padded) are the bits of a double.
// CHAINEDENOMBRE must write exactly what the literal long double
// transcription writes, in the fixed layout: 22 characters with the sign,
// the first digit, the point, fourteen digits, "E", the exponent's sign and
// three exponent digits where the layout puts them, or a word right-aligned
// with blanks. The text must read back as a number of the same sign that is
// zero only for a zero. The output lies in a heap block of exactly the number
// text's size, so that a byte written past it shows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numbers/numtext.h"
#include "longdouble_oracle.h"

namespace {

constexpr uint64_t kSignBit = 0x8000000000000000ull;

// Reports a fault in the text of a double and aborts, so that the fuzzer
// keeps the input.
[[noreturn]] void fail(const char* what, uint64_t bits, const char* got, const char* want) {
  std::fprintf(stderr, "%s\n  double: 0x%016llx\n  got:  \"%s\"\n  want: \"%s\"\n", what,
               static_cast<unsigned long long>(bits), got, want);
  std::abort();
}

// Tells whether a character is one of the digits 0 to 9.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Checks the 22-character layout of a finite double's text; returns what is
// wrong, or null.
const char* layout_fault(uint64_t bits, const char* text) {
  if (std::strlen(text) != 22) return "not 22 characters";
  if (text[0] != ((bits & kSignBit) ? '-' : ' ')) return "sign character";
  if (!is_digit(text[1])) return "first digit";
  const bool zero = (bits & ~kSignBit) == 0;
  if ((text[1] == '0') != zero) return "first digit 0 for a value other than zero";
  if (text[2] != '.') return "point";
  for (int i = 3; i < 17; ++i)
    if (!is_digit(text[i])) return "fraction digits";
  if (text[17] != 'E') return "exponent letter";
  if (text[18] != '+' && text[18] != '-') return "exponent sign";
  for (int i = 19; i < 22; ++i)
    if (!is_digit(text[i])) return "exponent digits";
  const int exponent = (text[19] - '0') * 100 + (text[20] - '0') * 10 + (text[21] - '0');
  if (zero && (exponent != 0 || text[18] != '+')) return "exponent of zero";
  if (text[18] == '-' ? exponent > 324 : exponent > 308) return "exponent beyond the double range";
  if (text[18] == '-' && exponent == 0) return "exponent -000";
  return nullptr;
}

// Returns the word written for a non-finite double, right-aligned.
const char* word_of(uint64_t bits) {
  if (bits & 0x000FFFFFFFFFFFFFull) return "                   Nan";
  return (bits & kSignBit) ? "                  -Inf" : "                  +Inf";
}

}  // namespace

// Checks the number text of the double that one input holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t bits = 0;
  std::memcpy(&bits, data, size < 8 ? size : 8);

  char* got = static_cast<char*>(std::malloc(joydrv::kNumberTextSize));
  char want[joydrv::kNumberTextSize];
  joydrv::CHAINEDENOMBRE(bits, got);
  oracle::number_text(bits, want);
  if (std::strcmp(got, want) != 0) fail("differs from the transcription", bits, got, want);

  const bool finite = ((bits >> 52) & 0x7FF) != 0x7FF;
  if (!finite) {
    if (std::strcmp(got, word_of(bits)) != 0) fail("word of a non-finite value", bits, got, word_of(bits));
  } else {
    if (const char* fault = layout_fault(bits, got)) fail(fault, bits, got, want);
    // The text reads back as a number of the value's sign, zero only for zero.
    const uint64_t back = joydrv::NOMBREDECHAINE(got);
    if (back != oracle::read_number(got)) fail("read back differs from the transcription", bits, got, want);
    if ((back & kSignBit) != (bits & kSignBit)) fail("read back with another sign", bits, got, want);
    if (((back & ~kSignBit) == 0) != ((bits & ~kSignBit) == 0))
      fail("read back as zero, or a zero read back as a number", bits, got, want);
  }
  std::free(got);
  return 0;
}
