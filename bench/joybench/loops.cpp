/*
 * Folds a piece of each result into an unsigned sum, which may wrap, and returns it for the caller
 * to keep. The conversion loops fetch their array from g_set once, before the first iteration, so
 * g_set must point at a set even when n is zero.
 */
#include "loops.h"

#include <cstddef>

#include "numbers/numtext.h"

namespace bench {

volatile uint32_t g_sink;
volatile double g_real_sink;

ValueSets g_sets;
const ValueSet* g_set;

namespace {

using SnprintfFn = int(__cdecl*)(char*, size_t, const char*, ...);
using StrtodFn = double(__cdecl*)(const char*, char**);

}  // namespace

uint32_t text_by_hand(void* fn, long n) {
  const auto f = reinterpret_cast<export_fn_t<row("eadouble")>>(fn);
  uint32_t sum = 0;
  char text[joydrv::kNumberTextSize];
  for (long i = 0; i < n; ++i) {
    const double channel = bench::double_of(joydrv::NOMBREDECHAINE("2"));
    joydrv::CHAINEDENOMBRE(bits_of(f(channel)), text);
    sum += static_cast<unsigned char>(text[3]);
  }
  return sum;
}

uint32_t write_number(void*, long n) {
  const uint64_t* bits = g_set->bits.data();
  uint32_t sum = 0;
  char text[joydrv::kNumberTextSize];
  for (long i = 0; i < n; ++i) {
    // The mask cycles through the set without a division, which works only while kSetSize is a
    // power of two.
    joydrv::CHAINEDENOMBRE(bits[i & (kSetSize - 1)], text);
    sum += static_cast<unsigned char>(text[3]);
  }
  return sum;
}

uint32_t runtime_snprintf(void* fn, long n) {
  const double* values = g_set->values.data();
  const auto print = reinterpret_cast<SnprintfFn>(fn);
  uint32_t sum = 0;
  // The longest finite text, such as -1.79769313486232E+308, takes 22 characters and a terminator.
  char text[32];
  for (long i = 0; i < n; ++i) {
    print(text, sizeof text, "%.14E", values[i & (kSetSize - 1)]);
    sum += static_cast<unsigned char>(text[3]);
  }
  return sum;
}

uint32_t read_number(void*, long n) {
  const char* const* texts = g_set->text_ptrs.data();
  uint32_t sum = 0;
  // The shift keeps the top 24 bits, so a result of 2.0 adds 0x400000.
  for (long i = 0; i < n; ++i)
    sum += static_cast<uint32_t>(joydrv::NOMBREDECHAINE(texts[i & (kSetSize - 1)]) >> 40);
  return sum;
}

uint32_t runtime_strtod(void* fn, long n) {
  const char* const* texts = g_set->text_ptrs.data();
  const auto read = reinterpret_cast<StrtodFn>(fn);
  uint32_t sum = 0;
  for (long i = 0; i < n; ++i)
    sum += static_cast<uint32_t>(bits_of(read(texts[i & (kSetSize - 1)], nullptr)) >> 40);
  return sum;
}

}  // namespace bench
