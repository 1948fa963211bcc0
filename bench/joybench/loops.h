// The loops that joybench times. Each makes its calls n times, through fn
// where it calls a function of a module, and returns something of every
// result, so that the work cannot be left out. Eight kinds: the direct host
// call of a joystick query, an export's read form, the same summed, the
// text form done by hand, the two conversions and their C runtime
// counterparts.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

#include "exports/export_types.h"
#include "value_sets.h"

namespace bench {

using joydrv::ExportInfo;
using joydrv::export_fn_t;
using joydrv::kExports;
using joydrv::ParamType;
using joydrv::Result;

using Loop = uint32_t (*)(void* fn, long n);

constexpr int32_t kAxisChannel = 2;    // Z
constexpr int32_t kButtonChannel = 3;  // button 3

// Returns the index of the export of that name in the table.
constexpr int row(const char* name) { return joydrv::row_index(name); }

// Keeps every loop's results alive so that no call is optimised away. A
// real result is stored on its own at every call: summing it would make
// each iteration wait for the previous one's sum, which the 32-bit build
// keeps in memory across the call, a chain that hides what the call costs.
extern volatile uint32_t g_sink;
extern volatile double g_real_sink;

extern ValueSets g_sets;
extern const ValueSet* g_set;  // the set the conversion loops walk

// Prepares an extended record as the driver does: all zero but its size and
// flags, field by field (a plain = {} becomes a string store that costs more
// than the thirteen stores, and would make the host look slower than it need be).
inline void clear_record(JOYINFOEX& info) {
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  info.dwXpos = info.dwYpos = info.dwZpos = info.dwRpos = info.dwUpos = info.dwVpos = 0;
  info.dwButtons = info.dwButtonNumber = info.dwPOV = 0;
  info.dwReserved1 = info.dwReserved2 = 0;
}

// Prepares a basic record: all zero (four fields, no string store).
inline void clear_record(JOYINFO& info) { info = {}; }

// What a host takes of the record, in the form of the driver's read: the
// axis rounded down to 1/256 (ea), the axis / 256 as a double (ead: the
// instant double's fields lie below 2^31, so the host's fastest, signed
// conversion is exact for them), the button's bit (eb) and the bit as a
// double (the all-double forms of eb).
inline uint32_t field_shifted(const JOYINFOEX& info) { return info.dwZpos >> 8; }
inline double field_scaled(const JOYINFOEX& info) {
  return static_cast<int32_t>(info.dwZpos) / 256.0;
}
inline uint32_t button_bit(const JOYINFO& info) { return (info.wButtons >> kButtonChannel) & 1u; }
inline double button_double(const JOYINFO& info) { return static_cast<int>(button_bit(info)); }

// The direct host call: a prepared record, one query (fn) of its kind and
// what the host takes of it.
template <class Record, class Sum, Sum (*take)(const Record&)>
uint32_t direct_call(void* fn, long n) {
  const auto query = reinterpret_cast<MMRESULT(WINAPI*)(UINT, Record*)>(fn);
  uint32_t sum = 0;
  for (long i = 0; i < n; ++i) {
    Record info;
    clear_record(info);
    query(0, &info);
    if constexpr (sizeof(Sum) == sizeof(double))
      g_real_sink = take(info);
    else
      sum += take(info);
  }
  return sum;
}

constexpr const char* kChannelTexts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Returns the channel that the benchmark of the export at index I reads (an
// axis or a button, by its core operation), as its one parameter takes it.
template <int I>
constexpr auto channel_argument() {
  constexpr ExportInfo e = kExports[I];
  constexpr int32_t channel = joydrv::core_op(e.core_op).channels == joydrv::ChannelKind::Button
                                  ? kButtonChannel
                                  : kAxisChannel;
  constexpr ParamType type = joydrv::type_of(joydrv::layout_of(e.args).params[0]);
  if constexpr (type == ParamType::Int32) {
    return channel;
  } else if constexpr (type == ParamType::Double) {
    return static_cast<double>(channel);
  } else {
    static_assert(joydrv::layout_of(e.args).params[0] == joydrv::Param::ChannelText,
                  "a read form takes its channel as a number or a text");
    return kChannelTexts[channel];
  }
}

// Calls the export at index I of the table n times, through the pointer
// type of its row, and sums its results.
template <int I>
uint32_t form_loop(void* fn, long n) {
  static_assert(I >= 0, "no export of that name");
  constexpr ExportInfo e = kExports[I];
  static_assert(joydrv::layout_of(e.args).count == 1, "a read form takes one channel");
  const auto f = reinterpret_cast<export_fn_t<I>>(fn);
  const auto channel = channel_argument<I>();
  if constexpr (e.result == Result::Int) {
    uint32_t sum = 0;
    for (long i = 0; i < n; ++i) sum += f(channel);
    return sum;
  } else if constexpr (e.result == Result::Dbl) {
    for (long i = 0; i < n; ++i) g_real_sink = f(channel);
    return 0;
  } else if constexpr (e.result == Result::DblCell) {
    for (long i = 0; i < n; ++i) g_real_sink = *f(channel);
    return 0;
  } else {
    static_assert(e.result == Result::NumText, "a read form returns a number");
    uint32_t sum = 0;
    for (long i = 0; i < n; ++i) sum += static_cast<unsigned char>(f(channel)[3]);
    return sum;
  }
}

// The loop as joybench once wrote it for a real result: every result added
// into one sum. Only the planted-delay rows use it, to show what it hides.
template <int I>
uint32_t summing_loop(void* fn, long n) {
  const auto f = reinterpret_cast<export_fn_t<I>>(fn);
  double sum = 0;
  for (long i = 0; i < n; ++i) sum += f(kAxisChannel);
  return static_cast<uint32_t>(sum);
}

// What stdeadstr does without the per-thread buffer: the channel text read,
// eadouble (fn), and the number text written into the caller's own buffer.
uint32_t text_by_hand(void* fn, long n);

// CHAINEDENOMBRE over the current set, into a buffer of the caller.
uint32_t write_number(void*, long n);

// The C runtime's "%.14E" (fn) over the current set.
uint32_t runtime_snprintf(void* fn, long n);

// NOMBREDECHAINE over the current set's texts.
uint32_t read_number(void*, long n);

// The C runtime's strtod (fn) over the current set's texts.
uint32_t runtime_strtod(void* fn, long n);

}  // namespace bench
