/*
 * Builds the lists of x87 states that checks run under and the labels that name a state. Both
 * fixed lists are built once, on first use, and shared by reference.
 */
#include "fp_states.h"

#include <cstdio>

namespace host {

std::string FpState::label() const {
  char text[40];
  std::snprintf(text, sizeof text, "cw %04x (%s)", cw, kRoundings[rounding]);
  return text;
}

std::vector<FpState> fp_states(std::initializer_list<int> precisions,
                               std::initializer_list<uint16_t> masks) {
  std::vector<FpState> states;
  // Masks vary fastest: from kPc24, every_fp_state begins 007F, 0060, then 047F, 0460 for rounding
  // down.
  for (int precision : precisions)
    for (int rounding = 0; rounding < 4; ++rounding)
      for (uint16_t m : masks) states.push_back({control_word(precision, rounding, m), rounding});
  return states;
}

const std::vector<FpState>& every_fp_state() {
  static const std::vector<FpState> states =
      fp_states({kPc24, kPc53, kPc64}, {kAllMasked, kOnlyPrecisionMasked});
  return states;
}

const std::vector<FpState>& rounding_and_mask_states() {
  static const std::vector<FpState> states = fp_states({kPc64}, {kAllMasked, kOnlyPrecisionMasked});
  return states;
}

}  // namespace host
