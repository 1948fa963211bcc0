// Calls of exports through the 32-bit x86 probe, by their rows of the
// export table, and descriptions of what a host saw after one: what the
// tests that only 32-bit x86 runs share (the reliability matrix, the
// differential run).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "dll_fixture.h"
#include "calls.h"
#include "fp_states.h"
#include "outputs.h"

namespace t {

using joydrv::ExportInfo;

// Calls an export as its family's host would, under a control word. The
// probe is not reentrant: one thread of the program uses it.
ProbeResult probe_row(const ExportInfo& e, const void* function, const probe::ArgValues& a,
                      uint16_t control_word = host::kCw64);

// Calls an export of the driver under test through the probe as its
// family's host would; fails the caller's test, at the caller's line, if it
// is not exported.
ProbeResult probe_export(const ExportInfo& e, const probe::ArgValues& a,
                         uint16_t control_word = host::kCw64,
                         const char* file = __builtin_FILE(), int line = __builtin_LINE());
ProbeResult probe_export(const char* name, const probe::ArgValues& a,
                         uint16_t control_word = host::kCw64,
                         const char* file = __builtin_FILE(), int line = __builtin_LINE());

// The 80-bit bits the x87 stack holds for the double or single with these
// bits, and the bits a call left on top of it.
std::string ext_of_double(uint64_t bits);
std::string ext_of_single(uint32_t bits);
std::string st0(const ProbeResult& r);

// Returns the top of the x87 stack as a double; the value came from a
// double, so the narrowing is exact.
double st0_double(const ProbeResult& r);

// Shows n bytes of memory as one hexadecimal number, most significant first.
std::string hex_bytes(const void* p, size_t n);

// Whether a description shows the address of a library text or its
// content only (when two loaded drivers are compared).
enum class Addresses { Shown, Hidden };

// Describes a call's result by what the host sees: an integer, the 80-bit
// bits on the x87 stack, a library text, the content of a result cell, or
// a number text.
std::string result_of(const ExportInfo& e, const ProbeResult& r,
                      Addresses addresses = Addresses::Shown);

}  // namespace t
