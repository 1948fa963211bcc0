// A second, independent transcription of the number/text conversions that
// does its arithmetic in long double. On x86-64 Linux that type is the x87
// double-extended format with 64-bit precision and rounding to nearest, so
// this code serves as the exact reference for the integer-only library.
#pragma once

#include <cstdint>

namespace oracle {

// Writes the number text of the double with the given bits (22 characters
// and a terminating zero), as the library's CHAINEDENOMBRE must.
void number_text(uint64_t double_bits, char out[24]);

// Reads a text as a number and returns the bits of the double, as the
// library's NOMBREDECHAINE must.
uint64_t read_number(const char* text);

}  // namespace oracle
