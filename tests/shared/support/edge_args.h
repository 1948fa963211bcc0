// The edge arguments of the reliability matrix and the differential run,
// per parameter type, and every combination of them for an argument layout,
// built from the layout's parameters as probe::ArgValues.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arg_values.h"
#include "fake_winmm.h"
#include "outputs.h"
#include "page_end.h"

namespace t {

struct IntArg {
  const char* label;
  int32_t value;
};
struct DoubleArg {
  const char* label;
  uint64_t bits;
};
struct SingleArg {
  const char* label;
  uint32_t bits;
};

// Integers: 0, ±1, the channel limits 2 to 10, 65535, 65536, INT_MAX, INT_MIN.
extern const std::vector<IntArg> kEdgeInts;
// Doubles: the same, halves, 6.6, 0.1, the integer-store and double edges,
// subnormals, ±0, ±infinity, quiet and signalling NaNs.
extern const std::vector<DoubleArg> kEdgeDoubles;
// Singles: the same kinds of edge in single precision.
extern const std::vector<SingleArg> kEdgeSingles;

// A text argument: its bytes, and whether a terminating zero follows them.
struct TextArg {
  std::string label;
  std::string bytes;
  bool terminated = true;
  bool null = false;
};

// Returns the text arguments: numbers and edges as texts, overlong texts,
// bytes outside the grammar, the empty text and a null pointer.
std::vector<TextArg> edge_texts();

// Every edge text and every edge double behind an address, each ending at
// the last byte before a page that may not be touched.
class PlacedArgs {
 public:
  PlacedArgs();
  const std::vector<TextArg>& texts() const { return texts_; }
  const char* text(size_t i) const { return text_addresses_[i]; }
  const double* double_at(size_t i) const { return double_addresses_[i]; }
  // Tells whether every page could be had.
  bool placed() const;

 private:
  std::vector<TextArg> texts_;
  std::vector<std::unique_ptr<rel::PageEnd>> pages_;
  std::vector<const char*> text_addresses_;
  std::vector<const double*> double_addresses_;
};

// One call's arguments, labelled by the edge value of each parameter.
struct LabelledArgs {
  std::string label;
  probe::ArgValues args;
};

// Returns every combination of the edge values of the layout's parameters,
// the first parameter varying slowest; the layout None gives one call
// without arguments.
std::vector<LabelledArgs> edge_combos(joydrv::Args args, const PlacedArgs& placed);

// The joystick the edge calls read: each axis field needs 32 bits, so that
// a quotient rounded to 24 or 53 bits would show; buttons 0, 9 and every
// second one between pressed.
FakeJoyState edge_joystick();

// The outputs every call of a writer starts from.
extern const Outputs kBeforeEachWrite;

// Remembered outputs the read-backs are tried on: values exact in single,
// inexact ones that the narrowing rounds by mode, the overflow and
// underflow edges of single precision, signalling NaN, zero and infinity.
extern const std::vector<Outputs> kStoredOutputs;

// Tells whether the export reads a remembered output back, so that its
// result depends on what was stored.
bool reads_back(const joydrv::ExportInfo& e);

// Returns the output an export writes, OutputUse::None if it writes none.
joydrv::OutputUse writes_of(const joydrv::ExportInfo& e);

}  // namespace t
