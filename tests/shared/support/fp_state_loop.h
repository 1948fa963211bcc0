// The loop that runs a check under each floating-point state of a list
// (the ABI's states, tools/abi/<abi>/fp_states.h) with a watch for
// floating-point faults.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exception_watch.h"

namespace t {

// Calls check(state) under each state, which names itself by label(), with
// a fault watch. Each failure inside names the state and the caller's line,
// and a state under which a floating-point exception was raised fails on
// its own.
template <class State, class Check>
void for_each_fp_state(const std::vector<State>& states, Check&& check,
                       const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  rel::ExceptionWatch watch;
  for (const State& s : states) {
    const std::string label = s.label();
    const testing::ScopedTrace trace(file, line, label);
    const long before = watch.fp_faults();
    check(s);
    if (watch.fp_faults() != before)
      ADD_FAILURE_AT(file, line) << label << ": raised a floating-point exception";
  }
}

}  // namespace t
