// The library's number/text conversions: the fixed 22-character number text
// written for a double, and the grammar by which a text is read as a double.
// Both work on the bits of doubles and never use the floating-point unit, so
// their results do not depend on the host's x87 control word.
#pragma once

#include <cstdint>

namespace joydrv {

// Length of a number text, and of the words written for non-finite values.
constexpr int kNumberTextLength = 22;
// The room a number text takes: its characters and the terminating zero.
// Every buffer that receives one is of this size.
constexpr int kNumberTextSize = kNumberTextLength + 1;

// Writes the number text of the double with the given bits into out: 22
// characters and a terminating zero, such as " 1.27996093750000E+002".
void CHAINEDENOMBRE(uint64_t double_bits, char out[kNumberTextSize]);

// Reads a zero-terminated text as a number and returns the bits of the
// double; a null pointer or a text outside the grammar reads as +0.
uint64_t NOMBREDECHAINE(const char* text);

}  // namespace joydrv
