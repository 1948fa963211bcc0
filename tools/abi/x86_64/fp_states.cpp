/*
 * Builds the lists of floating-point states and the label that names one in a failure. Each list
 * is built on its first request and then kept, so the returned references stay valid for later
 * callers.
 */
#include "fp_states.h"

#include <cstdio>

namespace host {

namespace {
// Indexed by the rounding control unchecked, so FpState::rounding must stay within 0 to 3.
const char* const kRoundings[] = {"nearest", "down", "up", "chop"};
}  // namespace

std::string FpState::label() const {
  char text[48];
  std::snprintf(text, sizeof text, "mxcsr %04x x87 %04x (%s)", static_cast<unsigned>(mxcsr),
                static_cast<unsigned>(x87_cw), kRoundings[rounding]);
  return text;
}

const std::vector<FpState>& every_fp_state() {
  static const std::vector<FpState> states = [] {
    std::vector<FpState> s;
    for (int rounding = 0; rounding < 4; ++rounding)
      for (bool masked : {true, false})
        for (bool ftz_daz : {false, true})
          for (uint16_t cw : {kX87Default, kX87Odd})
            s.push_back({mxcsr(rounding, masked, ftz_daz), rounding, cw});
    return s;
  }();
  return states;
}

const std::vector<FpState>& rounding_and_mask_states() {
  static const std::vector<FpState> states = [] {
    std::vector<FpState> s;
    // One flag drives both FTZ/DAZ and the x87 word, giving 4 × 2 × 2 states.
    for (int rounding = 0; rounding < 4; ++rounding)
      for (bool masked : {true, false})
        for (bool odd : {false, true})
          s.push_back({mxcsr(rounding, masked, odd), rounding, odd ? kX87Odd : kX87Default});
    return s;
  }();
  return states;
}

}  // namespace host
