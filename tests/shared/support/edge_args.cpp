/*
 * Builds the arguments, the scripted joystick and the stored outputs that driver calls are tried
 * with. PlacedArgs puts the texts and doubles into page-end buffers, and edge_combos() multiplies
 * the edge values of a layout's parameters into labelled argument sets. These sets hold plain
 * pointers into the buffers, so the PlacedArgs must outlive them. The edge tables are vectors
 * filled at program start, so a PlacedArgs built as a global in another source file could find
 * them still empty.
 */
#include "edge_args.h"

#include <climits>
#include <cstring>

namespace t {

const std::vector<IntArg> kEdgeInts = {
    {"0", 0},   {"1", 1},   {"-1", -1},        {"2", 2},         {"3", 3},
    {"4", 4},   {"6", 6},   {"7", 7},          {"9", 9},         {"10", 10},
    {"65535", 65535},       {"65536", 65536},  {"INT_MAX", INT_MAX}, {"INT_MIN", INT_MIN}};

// Given as bits so that a signalling NaN is not quietened on its way through a floating-point
// register. Several rows sit at integer limits: 2^32+1 would pass for 1 if only its low 32 bits
// were kept, and 2^63-1024 is the last double below 2^63.
const std::vector<DoubleArg> kEdgeDoubles = {
    {"0", 0},
    {"-0", 0x8000000000000000ull},
    {"1", 0x3FF0000000000000ull},
    {"-1", 0xBFF0000000000000ull},
    {"2", 0x4000000000000000ull},
    {"3", 0x4008000000000000ull},
    {"4", 0x4010000000000000ull},
    {"6", 0x4018000000000000ull},
    {"7", 0x401C000000000000ull},
    {"9", 0x4022000000000000ull},
    {"10", 0x4024000000000000ull},
    {"0.5", 0x3FE0000000000000ull},
    {"1.5", 0x3FF8000000000000ull},
    {"2.5", 0x4004000000000000ull},
    {"-0.5", 0xBFE0000000000000ull},
    {"6.6", 0x401A666666666666ull},
    {"0.1", 0x3FB999999999999Aull},
    {"-777", 0xC088480000000000ull},
    {"INT_MAX", 0x41DFFFFFFFC00000ull},
    {"2^31", 0x41E0000000000000ull},
    {"INT_MIN", 0xC1E0000000000000ull},
    {"2^32+1", 0x41F0000000100000ull},
    {"-(2^32+1)", 0xC1F0000000100000ull},
    {"2^63-1024", 0x43DFFFFFFFFFFFFFull},
    {"2^63", 0x43E0000000000000ull},
    {"-2^63", 0xC3E0000000000000ull},
    {"1e300", 0x7E37E43C8800759Cull},
    {"largest double", 0x7FEFFFFFFFFFFFFFull},
    {"-largest double", 0xFFEFFFFFFFFFFFFFull},
    {"smallest normal", 0x0010000000000000ull},
    {"largest subnormal", 0x000FFFFFFFFFFFFFull},
    {"smallest subnormal", 0x0000000000000001ull},
    {"-smallest subnormal", 0x8000000000000001ull},
    {"+inf", 0x7FF0000000000000ull},
    {"-inf", 0xFFF0000000000000ull},
    {"quiet NaN", 0x7FF8000000000000ull},
    {"signalling NaN", 0x7FF4000000000001ull},
    {"-signalling NaN", 0xFFF0000000000001ull},
};

const std::vector<SingleArg> kEdgeSingles = {
    {"0", 0},
    {"-0", 0x80000000u},
    {"1", 0x3F800000u},
    {"0.5", 0x3F000000u},
    {"2.5", 0x40200000u},
    {"-0.5", 0xBF000000u},
    {"0.1", 0x3DCCCCCDu},
    {"777", 0x44424000u},
    {"2^32", 0x4F800000u},
    {"2^63", 0x5F000000u},
    {"largest single", 0x7F7FFFFFu},
    {"-largest single", 0xFF7FFFFFu},
    {"smallest normal", 0x00800000u},
    {"largest subnormal", 0x007FFFFFu},
    {"smallest subnormal", 0x00000001u},
    {"+inf", 0x7F800000u},
    {"-inf", 0xFF800000u},
    {"quiet NaN", 0x7FC00000u},
    {"signalling NaN", 0x7FA00001u},
    {"-signalling NaN", 0xFF800001u},
};

std::vector<TextArg> edge_texts() {
  std::vector<TextArg> rows;
  for (const char* t : {"0", "1", "-1", "3", "4", "6", "7", "9", "10", "2147483647",
                        "-2147483648", "0.5", "1.5", "2.5", "-0.5", "6.6", "4294967297",
                        "9223372036854775808", "-9223372036854775808", "Nan", "Inf",
                        "                  +Inf", "-Inf", "1.79769313486232E+308",
                        "1.7976931348623157e308", "1.8e308",
                        "4.94065645841247E-324", "2.2250738585072014e-308", "-0", "1e400",
                        "-1e400", "1e-99999", "1e-400", " 1.27996093750000E+002", "3,5", ""})
    rows.push_back({std::string("\"") + t + "\"", t});
  // 250 blanks and 5 digits make 255 characters, or 256 bytes with the zero. The next row is one
  // longer, so the two fall on either side of a 255-character limit.
  rows.push_back({"255 characters: 250 blanks, 12345", std::string(250, ' ') + "12345"});
  rows.push_back({"256 characters: 251 blanks, 12345", std::string(251, ' ') + "12345"});
  // With no terminating zero the placed buffer ends at the last digit, and a read of a 257th byte
  // runs into the page beyond.
  rows.push_back({"256 digits and no zero in reach", std::string(256, '1'), false});
  rows.push_back({"byte 128", "\x80"});
  rows.push_back({"3 then byte 255", "3\xFF"});
  rows.push_back({"two bytes of 192 and above", "\xC3\xA9"});
  rows.push_back({"null pointer", "", true, true});
  return rows;
}

// Each text gets one entry in text_addresses_, null or not, so text(i) belongs to texts()[i]. The
// null text has no page, so an index into pages_ would not match; the doubles follow the texts in
// pages_ and have their own address list for the same reason.
PlacedArgs::PlacedArgs() : texts_(edge_texts()) {
  for (const TextArg& t : texts_) {
    if (t.null) {
      text_addresses_.push_back(nullptr);
      continue;
    }
    std::string bytes = t.bytes;
    if (t.terminated) bytes.push_back('\0');
    pages_.push_back(std::make_unique<rel::PageEnd>(bytes.data(), bytes.size()));
    text_addresses_.push_back(pages_.back()->data());
  }
  for (const DoubleArg& d : kEdgeDoubles) {
    pages_.push_back(std::make_unique<rel::PageEnd>(&d.bits, sizeof d.bits));
    double_addresses_.push_back(reinterpret_cast<const double*>(pages_.back()->data()));
  }
}

// The null text placed no page, so it does not count as a failure here.
bool PlacedArgs::placed() const {
  for (const auto& p : pages_)
    if (p->data() == nullptr) return false;
  return true;
}

namespace {

using joydrv::Param;

// Returns the edge values of one parameter, each as arguments in which
// only the field that carries the parameter is set.
std::vector<LabelledArgs> values_of(Param p, const PlacedArgs& placed) {
  std::vector<LabelledArgs> out;
  // One set is reused for all values of the parameter; each case writes a single field and
  // overwrites it for the next value, so nothing is left over in the others.
  probe::ArgValues a;
  switch (p) {
    case Param::Channel:
    case Param::Value:
      for (const IntArg& i : kEdgeInts) {
        (p == Param::Channel ? a.channel : a.value) = i.value;
        out.push_back({i.label, a});
      }
      break;
    case Param::ChannelDouble:
    case Param::ValueDouble:
      for (const DoubleArg& d : kEdgeDoubles) {
        (p == Param::ChannelDouble ? a.channel_bits : a.value_bits) = d.bits;
        out.push_back({d.label, a});
      }
      break;
    case Param::ValueSingle:
      for (const SingleArg& s : kEdgeSingles) {
        a.single_bits = s.bits;
        out.push_back({s.label, a});
      }
      break;
    case Param::ValuePointer:
      for (size_t i = 0; i < kEdgeDoubles.size(); ++i) {
        a.pointer = placed.double_at(i);
        out.push_back({std::string("address of ") + kEdgeDoubles[i].label, a});
      }
      a.pointer = nullptr;
      out.push_back({"address of nothing (null)", a});
      break;
    case Param::ChannelText:
    case Param::ValueText:
      for (size_t i = 0; i < placed.texts().size(); ++i) {
        (p == Param::ChannelText ? a.text : a.value_text) = placed.text(i);
        out.push_back({placed.texts()[i].label, a});
      }
      break;
  }
  return out;
}

// Copies the field that carries parameter p.
void copy_param(Param p, const probe::ArgValues& from, probe::ArgValues& to) {
  // The pairs of parameter and field must match those in values_of(); a mismatch would copy a
  // field that still holds its default and lose the edge value.
  switch (p) {
    case Param::Channel: to.channel = from.channel; break;
    case Param::Value: to.value = from.value; break;
    case Param::ChannelDouble: to.channel_bits = from.channel_bits; break;
    case Param::ValueDouble: to.value_bits = from.value_bits; break;
    case Param::ValueSingle: to.single_bits = from.single_bits; break;
    case Param::ValuePointer: to.pointer = from.pointer; break;
    case Param::ChannelText: to.text = from.text; break;
    case Param::ValueText: to.value_text = from.value_text; break;
  }
}

}  // namespace

// Extends every set built so far by every value of the next parameter. Two integer parameters take
// the list from 1 to 14 to 196 entries, labelled from "0, 0" to "INT_MIN, INT_MIN".
std::vector<LabelledArgs> edge_combos(joydrv::Args args, const PlacedArgs& placed) {
  const joydrv::Layout layout = joydrv::layout_of(args);
  if (layout.count == 0) return {{"no argument", {}}};
  // The product needs this one empty entry to start from; an empty list would stay empty.
  std::vector<LabelledArgs> out = {{"", {}}};
  for (int i = 0; i < layout.count; ++i) {
    const Param p = layout.params[i];
    const std::vector<LabelledArgs> values = values_of(p, placed);
    std::vector<LabelledArgs> next;
    next.reserve(out.size() * values.size());
    for (const LabelledArgs& so_far : out)
      for (const LabelledArgs& v : values) {
        LabelledArgs k = so_far;
        k.label += (i == 0 ? "" : ", ") + v.label;
        copy_param(p, v.args, k.args);
        next.push_back(std::move(k));
      }
    out = std::move(next);
  }
  return out;
}

FakeJoyState edge_joystick() {
  FakeJoyState s = {};
  const uint32_t fields[7] = {0xFFFFFFFFu, 0x80000001u, 32767, 0, 255, 9000, 0x12345678u};
  std::memcpy(s.axes, fields, sizeof fields);
  // Sets bits 0, 2, 4, 6 and 9; bits 1, 3, 5, 7 and 8 stay clear.
  s.buttons = 0x0255;
  return s;
}

// Neither the double, which is pi, nor the integer 0x1234 (4660) is in the edge tables above, so
// storing one of those values unchanged shows as a difference.
const Outputs kBeforeEachWrite = {0x400921FB54442D18ull, 0x1234, {1, 0, 1, 0}};

const std::vector<Outputs> kStoredOutputs = {
    {0x3FB999999999999Aull, 0, {0, 0, 0, 0}},          // 0.1; all relays off
    {0x416FFFFFFFE00000ull, 300, {1, 1, 1, 1}},        // 16777215.99609375
    {0x47EFFFFFEFFFFFFFull, 65535, {1, 0, 1, 0}},      // just below halfway to 2^128
    {0x47EFFFFFF0000000ull, 1, {0, 1, 0, 1}},          // halfway to 2^128
    {0x7FEFFFFFFFFFFFFFull, 0, {0, 0, 0, 0}},          // largest double
    {0x3698000000000000ull, 0, {0, 0, 0, 0}},          // 0.75 * 2^-149
    {0x0000000000000001ull, 0, {0, 0, 0, 0}},          // smallest subnormal
    {0x7FF4000000000001ull, 0, {0, 0, 0, 0}},          // signalling NaN
    {0x8000000000000000ull, 0, {0, 0, 0, 0}},          // -0
    {0xFFF0000000000000ull, 0, {0, 0, 0, 0}},          // -infinity
};

bool reads_back(const joydrv::ExportInfo& e) {
  return e.core_op != joydrv::CoreOp::none && joydrv::reads_output(e.core_op);
}

// The result can go straight to CoreCalls::read(), which gives an empty text for None.
// CoreOp::none is ruled out first, so it is not passed on to writes_output() or core_op().
joydrv::OutputUse writes_of(const joydrv::ExportInfo& e) {
  if (e.core_op == joydrv::CoreOp::none || !joydrv::writes_output(e.core_op))
    return joydrv::OutputUse::None;
  return joydrv::core_op(e.core_op).output;
}

}  // namespace t
