// Fuzz target: texts read as numbers, alone and through every text form.
//
// The input is one or two texts, split at the first zero byte. Each is read
// by NOMBREDECHAINE and by the literal long double transcription, which must
// agree; then every text form runs end to end over the native adapters and
// the fake joystick and must give what the transcription and the channel
// rules give. Every text lies in a heap block of exactly its size, so
// AddressSanitizer reports a read past its terminating zero; a text of 256
// bytes or more is also passed with no zero at all, where nothing past the
// 256th byte may be read.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bits.h"
#include "core/outputs.h"
#include "bits/double_bits.h"
#include "numbers/numtext.h"
#include "fake_source.h"
#include "joydrv32.h"
#include "longdouble_oracle.h"

namespace {

using joydrv::NOMBREDECHAINE;

constexpr uint64_t kAnalogInReply = 0x4088480000000000ull;  // 777.0
constexpr uint64_t kOutputReply = 0xC088480000000000ull;    // -777.0

// Each axis field needs all 32 bits, so that a rounded quotient would show.
constexpr uint32_t kAxes[7] = {0xFFFFFFFFu, 0x80000001u, 32767, 0, 255, 9000, 0x12345678u};
constexpr uint32_t kButtons = 0x0155;

// Describes a text with its unprintable bytes escaped, for the crash report.
std::string printable(const char* text, size_t length) {
  std::string result;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char escape[8];
    if (c >= 32 && c < 127) {
      result += static_cast<char>(c);
    } else {
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      result += escape;
    }
  }
  return result;
}

// Reports a mismatch and aborts, so that the fuzzer keeps the input.
[[noreturn]] void fail(const char* what, const std::string& text, const std::string& got,
                       const std::string& want) {
  std::fprintf(stderr, "%s\n  text: \"%s\"\n  got:  %s\n  want: %s\n", what, text.c_str(),
               got.c_str(), want.c_str());
  std::abort();
}

// Shows the bits of a double.
std::string hex(uint64_t bits) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(bits));
  return text;
}

// A text copied into a heap block of exactly its bytes and its zero.
class ExactText {
 public:
  ExactText(const uint8_t* data, size_t length) : length_(length) {
    block_ = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(block_, data, length);
    block_[length] = '\0';
  }
  ~ExactText() { std::free(block_); }
  ExactText(const ExactText&) = delete;
  ExactText& operator=(const ExactText&) = delete;
  const char* c_str() const { return block_; }
  std::string shown() const { return printable(block_, length_); }

 private:
  char* block_;
  size_t length_;
};

// Returns the low 32 bits of the 64-bit integer that the hardware gives
// for a double under rounding to nearest, or the fallback for a NaN, an
// infinity or a magnitude of 2^63 or more (bar -2^63), which have none.
int32_t low_word_of_integer(uint64_t bits, int32_t fallback) {
  const double d = t::dbl(bits);
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return fallback;
  return static_cast<int32_t>(static_cast<uint32_t>(std::llrint(d)));
}

// The channel number of a double, or one that names no channel.
int32_t channel_of(uint64_t bits) { return low_word_of_integer(bits, INT32_MIN); }

// Checks a value form's returned text against the number text of the
// expected double.
void expect_number_text(const char* form, const std::string& args, const char* got,
                        uint64_t want_bits) {
  char want[joydrv::kNumberTextSize];
  oracle::number_text(want_bits, want);
  if (got == nullptr) fail(form, args, "null", want);
  if (std::strcmp(got, want) != 0) fail(form, args, std::string("\"") + got + "\"", want);
}

// Checks a name form's pointer against the core operation's.
void expect_name(const char* form, const std::string& args, const char* got, const char* want) {
  if (got != want) fail(form, args, got ? got : "null", want);
}

using Text1 = const char* (*)(const char*);
using Text2 = const char* (*)(const char*, const char*);

// Runs every text form with the channel text and the value text.
void check_text_forms(const ExactText& channel_text, const ExactText& value_text) {
  const uint64_t channel_bits = oracle::read_number(channel_text.c_str());
  const uint64_t value_bits = oracle::read_number(value_text.c_str());
  const int32_t channel = channel_of(channel_bits);
  const uint32_t index = static_cast<uint32_t>(channel);
  const std::string args = channel_text.shown() + "\", \"" + value_text.shown();

  // Analog input: the exact field / 256, or the reply.
  const uint64_t analog = index < 7 ? t::bits(kAxes[index] / 256.0) : kAnalogInReply;
  for (Text1 form : {&stdeadstr, &ceadstr})
    expect_number_text("ead text form", args, form(channel_text.c_str()), analog);

  // Button: 0 or 1, and 0 for a button that does not exist.
  const uint64_t button = index < 10 ? t::bits(static_cast<double>((kButtons >> index) & 1)) : 0;
  for (Text1 form : {&stdebstr, &cebstr})
    expect_number_text("eb text form", args, form(channel_text.c_str()), button);

  // Analog output: the value remembered bit for bit on channel 0.
  for (Text2 form : {&stdsadstr, &csadstr}) {
    joydrv::store_bits(joydrv::MEMOSAD, 0x0123456789ABCDEFull);
    expect_number_text("sad text form", args, form(channel_text.c_str(), value_text.c_str()),
                       channel == 0 ? value_bits : kOutputReply);
    const uint64_t remembered = joydrv::bits_of(joydrv::MEMOSAD);
    const uint64_t want = channel == 0 ? value_bits : 0x0123456789ABCDEFull;
    if (remembered != want) fail("sad text form remembered", args, hex(remembered), hex(want));
  }

  // Relay: the value's integer (0 when it has none) is returned, and the
  // relay is on for 1 exactly.
  const int32_t relay_value = low_word_of_integer(value_bits, 0);
  for (Text2 form : {&stdsbstr, &csbstr}) {
    const bool is_relay = channel >= 0 && channel <= 3;
    const uint64_t want = is_relay ? t::bits(static_cast<double>(relay_value)) : kOutputReply;
    expect_number_text("sb text form", args, form(channel_text.c_str(), value_text.c_str()), want);
    if (is_relay && joydrv::MEMOSB[channel] != (relay_value == 1))
      fail("sb text form relay state", args, std::to_string(joydrv::MEMOSB[channel]),
           std::to_string(relay_value == 1));
  }

  // Name forms: the core operation's pointer for the same channel.
  for (Text1 form : {&stdneadstr, &cneadstr})
    expect_name("nead text form", args, form(channel_text.c_str()), nead(channel));
  for (Text1 form : {&stdnsadstr, &cnsadstr})
    expect_name("nsad text form", args, form(channel_text.c_str()), nsad(channel));
  for (Text1 form : {&stdnebstr, &cnebstr})
    expect_name("neb text form", args, form(channel_text.c_str()), neb(channel));
  for (Text1 form : {&stdnsbstr, &cnsbstr})
    expect_name("nsb text form", args, form(channel_text.c_str()), nsb(channel));

  // The previous result fed back as the value: it is read before the buffer
  // is written again.
  const char* previous = stdeadstr(channel_text.c_str());
  const uint64_t previous_bits = oracle::read_number(previous);
  expect_number_text("sad text form fed its own buffer", args, csadstr("0", previous),
                     previous_bits);
}

// Reads a text both ways; the two readings must be the same double.
void check_reading(const ExactText& text) {
  const uint64_t got = NOMBREDECHAINE(text.c_str());
  const uint64_t want = oracle::read_number(text.c_str());
  if (got != want) fail("NOMBREDECHAINE differs from the transcription", text.shown(), hex(got), hex(want));
}

// Reads the first 256 bytes with no terminating zero in reach: the text is
// longer than 255 characters and reads as 0, with no byte past them read.
void check_unterminated(const uint8_t* data) {
  char* block = static_cast<char*>(std::malloc(256));
  std::memcpy(block, data, 256);
  const uint64_t got = NOMBREDECHAINE(block);
  std::free(block);
  if (got != 0) fail("256 bytes without a zero", printable(reinterpret_cast<const char*>(data), 256), hex(got), hex(0));
}

}  // namespace

// Scripts the fake joystick once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (int i = 0; i < 7; ++i) fake::joystick.axes[i] = kAxes[i];
  fake::joystick.buttons = kButtons;
  return 0;
}

// Checks one input: its two texts read alone, then through every text form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t first_length = zero ? static_cast<size_t>(zero - data) : size;
  const uint8_t* rest = zero ? zero + 1 : data + size;
  const size_t rest_size = static_cast<size_t>(data + size - rest);
  const uint8_t* second_zero = static_cast<const uint8_t*>(std::memchr(rest, 0, rest_size));
  const size_t second_length = second_zero ? static_cast<size_t>(second_zero - rest) : rest_size;

  const ExactText channel(data, first_length);
  const ExactText value(rest, second_length);
  check_reading(channel);
  check_reading(value);
  if (first_length >= 256) check_unterminated(data);
  if (NOMBREDECHAINE(nullptr) != 0) fail("null text", "(null)", "not 0", "0");
  check_text_forms(channel, value);
  return 0;
}
