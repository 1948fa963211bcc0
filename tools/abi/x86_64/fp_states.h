// The floating-point states a 64-bit host may call with: its MXCSR, which
// holds the rounding mode, the exception masks and FTZ and DAZ, and an x87
// control word the driver must ignore; and the lists of them the tests run
// under (tests/shared/support/fp_state_loop.h runs a check under each).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

constexpr uint32_t kMxcsrDefault = 0x1F80;  // every exception masked, to nearest
constexpr uint16_t kX87Default = 0x027F;    // 53 bits, to nearest, masked
// Chop, 24 bits, every exception unmasked: what the driver must not heed.
constexpr uint16_t kX87Odd = 0x0C40;

// Builds an MXCSR value from its rounding control (0 to 3), its exception
// masks (all or none, precision included) and the FTZ and DAZ bits.
constexpr uint32_t mxcsr(int rounding, bool masked, bool ftz_daz) {
  return static_cast<uint32_t>(rounding) << 13 | (masked ? 0x1F80u : 0u) | (ftz_daz ? 0x8040u : 0u);
}

// One state of a 64-bit thread: MXCSR, the rounding mode in it and the x87
// control word.
struct FpState {
  uint32_t mxcsr;
  int rounding;
  uint16_t x87_cw = kX87Default;
  // Returns "mxcsr 1f80 x87 027f (nearest)", the state as failure messages
  // name it.
  std::string label() const;
};

// The 32 states: the four rounding modes × every exception masked or none ×
// FTZ and DAZ off or on × the default x87 control word or kX87Odd.
const std::vector<FpState>& every_fp_state();

// The 16 states: the four rounding modes × masked or unmasked × FTZ, DAZ
// and kX87Odd together off or on.
const std::vector<FpState>& rounding_and_mask_states();

// The state the tests call in unless they say otherwise, and the same with
// every exception unmasked.
inline FpState default_state() { return {kMxcsrDefault, 0}; }
inline FpState unmasked_state() { return {mxcsr(0, false, false), 0}; }

// The default state under a rounding mode, the reference a result under
// that mode is compared with.
inline FpState reference_state(int rounding) { return {mxcsr(rounding, true, false), rounding}; }

// The three x87 precisions, which the driver must ignore, under the default
// MXCSR: 64, 53 and 24 bits.
inline std::vector<FpState> precision_states() {
  return {{kMxcsrDefault, 0, 0x037F}, {kMxcsrDefault, 0, 0x027F}, {kMxcsrDefault, 0, 0x007F}};
}

}  // namespace host
