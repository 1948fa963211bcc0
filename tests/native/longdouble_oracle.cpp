#include "longdouble_oracle.h"

#include <cfloat>
#include <cmath>
#include <cstring>

static_assert(LDBL_MANT_DIG == 64, "the oracle needs x87 double-extended long double");

namespace oracle {
namespace {

const long double kTolerance = 2.2204460493e-16L;

// Returns the double with the given bits.
double double_from_bits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Returns int(x), the fraction dropped towards zero.
long double int_of(long double x) { return truncl(x); }

// Returns frac(x) = x - int(x).
long double frac_of(long double x) { return x - truncl(x); }

// The digit row with its placeholder in front, digits kept as plain ints.
struct Row {
  int digit[40] = {};
  int count = 1;

  // Adds one to the digit at the position, moving the one forward past nines.
  void carry(int position) {
    for (;;) {
      digit[position] += 1;
      if (digit[position] <= 9 || position == 0) return;
      digit[position] = 0;
      position -= 1;
    }
  }
  // Appends a digit; a 10 becomes 0 with a carry into the position before.
  void append(int value) {
    if (value == 10) {
      digit[count] = 0;
      count += 1;
      carry(count - 2);
    } else {
      digit[count] = value;
      count += 1;
    }
  }
};

}  // namespace

void number_text(uint64_t double_bits, char out[24]) {
  const double x = double_from_bits(double_bits);
  // Step 1.
  if (std::isnan(x) || std::isinf(x)) {
    const char* word = std::isnan(x) ? "Nan" : (x > 0 ? "+Inf" : "-Inf");
    const size_t length = std::strlen(word);
    std::memset(out, ' ', 22);
    std::memcpy(out + 22 - length, word, length);
    out[22] = '\0';
    return;
  }
  // Step 2.
  const bool sign = std::signbit(x);
  long double d = std::fabs(static_cast<long double>(x));

  const long double one_minus_c = 1.0L - kTolerance;
  const long double tenth_minus_c = 0.1L - kTolerance;
  Row row;
  int budget = 15;
  int e = 0;
  bool appended_in_step_3 = false;
  bool skip_5_and_6 = false;

  // Step 3.
  if (d > one_minus_c) {
    long double t[400];  // t[1] .. t[n]
    int n = 1;
    t[1] = d;
    for (;;) {
      const long double next = t[n] / 10.0L;
      if (!(next > one_minus_c)) break;
      n += 1;
      t[n] = next;
    }
    e = n - 1;
    int k = n;
    while (budget > 0 && k >= 1) {
      const long double subtracted = k == n ? 0.0L : 10.0L * int_of(t[k + 1]);
      row.append(static_cast<int>(truncl(t[k] - subtracted)));
      appended_in_step_3 = true;
      budget -= 1;
      k -= 1;
    }
    if (budget == 0 && k >= 1) {
      const long double subtracted = k == n ? 0.0L : 10.0L * int_of(t[k + 1]);
      if (static_cast<int>(truncl(t[k] - subtracted)) >= 5) row.carry(row.count - 1);
      skip_5_and_6 = true;
    }
    d = frac_of(d);
  }

  // Step 4.
  if (!appended_in_step_3 && d != 0.0L) {
    while (d < tenth_minus_c) {
      d = d * 10.0L;
      e -= 1;
    }
    e -= 1;
  }

  if (!skip_5_and_6) {
    // Step 5.
    long double power = 1.0L;
    for (int i = 0; i < budget; ++i) power = power * 10.0L;
    const long double h = 0.5L / power;
    d = d + kTolerance * d;
    if (d >= h) d = d + h;
    if (int_of(d) == 1.0L) {
      row.carry(row.count - 1);
      d = frac_of(d);
    }
    // Step 6.
    for (int i = 0; i < budget; ++i) {
      if (d > 1.0L)
        d = frac_of(d) * 10.0L;
      else
        d = d * 10.0L;
      row.append(static_cast<int>(truncl(d)));
    }
  }

  // Step 7: a carry into the placeholder keeps it with fourteen zeros.
  const int* digits;
  int zeros_only[15] = {};
  if (row.digit[0] == 0) {
    digits = row.digit + 1;
  } else {
    zeros_only[0] = row.digit[0];
    digits = zeros_only;
    e += 1;
  }

  // Step 8.
  int pos = 0;
  out[pos++] = sign ? '-' : ' ';
  out[pos++] = static_cast<char>('0' + digits[0]);
  out[pos++] = '.';
  for (int i = 1; i < 15; ++i) out[pos++] = static_cast<char>('0' + digits[i]);
  out[pos++] = 'E';
  out[pos++] = e < 0 ? '-' : '+';
  const int magnitude = std::abs(e);
  out[pos++] = static_cast<char>('0' + magnitude / 100);
  out[pos++] = static_cast<char>('0' + (magnitude / 10) % 10);
  out[pos++] = static_cast<char>('0' + magnitude % 10);
  out[pos] = '\0';
}

uint64_t read_number(const char* text) {
  if (text == nullptr) text = "";
  // Step 1: look at no more than 256 bytes.
  size_t length = 0;
  while (length < 256 && text[length] != '\0') length += 1;
  if (length > 255) return 0;
  const char* p = text;
  const char* const end = text + length;

  // Step 2.
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  // Step 3.
  bool minus = false;
  if (p < end && (*p == '+' || *p == '-')) {
    minus = *p == '-';
    ++p;
  }
  // Steps 4 and 5.
  long double v = 0.0L;
  int taken = 0;
  long f = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    v = v * 10.0L + static_cast<long double>(*p - '0');
    ++taken;
    ++p;
  }
  if (p < end && *p == '.') {
    ++p;
    while (p < end && *p >= '0' && *p <= '9') {
      v = v * 10.0L + static_cast<long double>(*p - '0');
      ++taken;
      ++f;
      ++p;
    }
  }
  // Step 6.
  if (taken == 0) return 0;
  // Step 7: the exponent saturates far beyond where 10^x is infinite.
  long x = 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponent_minus = false;
    if (p < end && (*p == '+' || *p == '-')) {
      exponent_minus = *p == '-';
      ++p;
    }
    if (!(p < end && *p >= '0' && *p <= '9')) return 0;
    while (p < end && *p >= '0' && *p <= '9') {
      if (x < 1000000000L) x = x * 10 + (*p - '0');
      ++p;
    }
    if (exponent_minus) x = -x;
  }
  // Step 8.
  if (p != end) return 0;

  // Step 9.
  if (minus) v = -v;
  double result;
  if (v == 0.0L) {
    result = minus ? -0.0 : 0.0;  // zero keeps its sign, never 0 * inf
  } else {
    const long n = x - f;
    long double power = 1.0L;
    const long count = n >= 0 ? n : -n;
    for (long i = 0; i < count && !std::isinf(power); ++i) power = power * 10.0L;
    const long double scaled = n >= 0 ? v * power : v / power;
    result = static_cast<double>(scaled);
  }
  uint64_t bits;
  std::memcpy(&bits, &result, sizeof bits);
  return bits;
}

}  // namespace oracle
