// Bit-level bodies of the all-double forms, shared with the text forms.
#pragma once

#include <cstdint>

namespace joydrv {

uint64_t eadouble_bits(uint64_t channel);
const char* neadouble_bits(uint64_t channel);
uint64_t sadouble_bits(uint64_t channel, uint64_t value);
const char* nsadouble_bits(uint64_t channel);
uint64_t rsadouble_bits(uint64_t channel);
uint64_t ebdouble_bits(uint64_t channel);
const char* nebdouble_bits(uint64_t channel);
uint64_t sbdouble_bits(uint64_t channel, uint64_t value);
const char* nsbdouble_bits(uint64_t channel);
uint64_t rsbdouble_bits(uint64_t channel);

}  // namespace joydrv
