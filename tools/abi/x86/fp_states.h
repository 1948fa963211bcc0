// The x87 states a 32-bit host may call with, and the lists of them the
// tests run under (tests/shared/support/fp_state_loop.h runs a check under
// each).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace host {

// Precision control fields: 24, 53 and 64 bits.
constexpr int kPc24 = 0;
constexpr int kPc53 = 2;
constexpr int kPc64 = 3;

// Exception masks: all six, or only precision, which every inexact store
// raises and every real host leaves masked.
constexpr uint16_t kAllMasked = 0x3F;
constexpr uint16_t kOnlyPrecisionMasked = 0x20;

// The rounding modes in the order of the control word's RC field.
inline constexpr const char* kRoundings[] = {"nearest", "down", "up", "chop"};

// Builds a control word from the precision and rounding fields and the
// exception masks; bit 6 is reserved and reads as set.
constexpr uint16_t control_word(int precision, int rounding, uint16_t masks) {
  return static_cast<uint16_t>(0x40 | masks | precision << 8 | rounding << 10);
}

// All exceptions masked, rounding to nearest, at 24, 53 and 64 bits.
constexpr uint16_t kCw24 = control_word(kPc24, 0, kAllMasked);
constexpr uint16_t kCw53 = control_word(kPc53, 0, kAllMasked);
constexpr uint16_t kCw64 = control_word(kPc64, 0, kAllMasked);

// The default state under a rounding mode: 53 bits, everything masked.
constexpr uint16_t reference_word(int rounding) { return control_word(kPc53, rounding, kAllMasked); }

// One x87 state: its control word and the rounding mode in it.
struct FpState {
  uint16_t cw;
  int rounding;
  // Returns "cw 037f (nearest)", the state as failure messages name it.
  std::string label() const;
};

// Returns every precision × every rounding mode × every mask set, in that
// nesting.
std::vector<FpState> fp_states(std::initializer_list<int> precisions,
                               std::initializer_list<uint16_t> masks);

// The 24 states of the reliability matrix: 24, 53 and 64 bits, the four
// rounding modes, all exceptions masked or all but precision unmasked.
const std::vector<FpState>& every_fp_state();

// The 8 states at 64 bits: the four rounding modes, masked or unmasked.
const std::vector<FpState>& rounding_and_mask_states();

// The state the tests call in unless they say otherwise: 64 bits, to
// nearest, everything masked; and the same with all but precision unmasked.
inline FpState default_state() { return {kCw64, 0}; }
inline FpState unmasked_state() { return {control_word(kPc64, 0, kOnlyPrecisionMasked), 0}; }

// The default state under a rounding mode (53 bits, everything masked), the
// reference a result under that mode is compared with.
inline FpState reference_state(int rounding) { return {reference_word(rounding), rounding}; }

// The three precisions, to nearest and masked: 64, 53 and 24 bits.
inline std::vector<FpState> precision_states() { return {{kCw64, 0}, {kCw53, 0}, {kCw24, 0}}; }

}  // namespace host
