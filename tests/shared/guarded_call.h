// A host's structured exception frame as each ABI writes it, out of a
// compiler's hands (tests/<abi>/guarded_call.S, with the handler of its
// frame in tests/<abi>/guarded_frame.cpp).
#pragma once

#include <windows.h>

#include <cstdint>

// Calls function(first, second) inside the frame. Returns 0 when the call
// returned (its result in *result), 1 when an exception was caught, with
// 2 added when the callee-saved registers differ from what the call was
// made with after the return or, where the catch is reached by unwinding,
// after the catch.
extern "C" int guarded_call(const void* function, uintptr_t first, uintptr_t second,
                            uintptr_t* result);

// Called by the frame's handler with the code of each exception it catches
// (unwind_test records it).
void guarded_caught(DWORD code);
