// Text forms: every argument and the result a zero-terminated text. A value
// form reads its argument texts as numbers, calls the register-family
// all-double form and writes the double result as a number text into the
// calling thread's text buffer; a name form passes the name on unchanged.
#include "joydrv32.h"
#include "exports/numtext.h"
#include "exports/real_adapters.h"
#include "exports/thread_storage.h"

using namespace joydrv;

namespace {

// Writes a double result as a number text into the calling thread's buffer
// and returns the buffer. Every argument text has been read by now, so an
// argument may be the buffer itself.
const char* number_text(uint64_t result) {
  ThreadBlock* block = thread_block();
  CHAINEDENOMBRE(result, block->text);
  return block->text;
}

}  // namespace

extern "C" {

const char* stdeadstr(const char* channel) {
  return number_text(eadouble_bits(NOMBREDECHAINE(channel)));
}
const char* stdneadstr(const char* channel) {
  return neadouble_of(NOMBREDECHAINE(channel));
}
const char* stdsadstr(const char* channel, const char* value) {
  const uint64_t ch = NOMBREDECHAINE(channel);
  const uint64_t v = NOMBREDECHAINE(value);
  return number_text(sadouble_bits(ch, v));
}
const char* stdnsadstr(const char* channel) {
  return nsadouble_of(NOMBREDECHAINE(channel));
}
const char* stdebstr(const char* channel) {
  return number_text(ebdouble_bits(NOMBREDECHAINE(channel)));
}
const char* stdnebstr(const char* channel) {
  return nebdouble_of(NOMBREDECHAINE(channel));
}
const char* stdsbstr(const char* channel, const char* value) {
  const uint64_t ch = NOMBREDECHAINE(channel);
  const uint64_t v = NOMBREDECHAINE(value);
  return number_text(sbdouble_bits(ch, v));
}
const char* stdnsbstr(const char* channel) {
  return nsbdouble_of(NOMBREDECHAINE(channel));
}

const char* ceadstr(const char* channel) {
  return number_text(eadouble_bits(NOMBREDECHAINE(channel)));
}
const char* cneadstr(const char* channel) {
  return neadouble_of(NOMBREDECHAINE(channel));
}
const char* csadstr(const char* channel, const char* value) {
  const uint64_t ch = NOMBREDECHAINE(channel);
  const uint64_t v = NOMBREDECHAINE(value);
  return number_text(sadouble_bits(ch, v));
}
const char* cnsadstr(const char* channel) {
  return nsadouble_of(NOMBREDECHAINE(channel));
}
const char* cebstr(const char* channel) {
  return number_text(ebdouble_bits(NOMBREDECHAINE(channel)));
}
const char* cnebstr(const char* channel) {
  return nebdouble_of(NOMBREDECHAINE(channel));
}
const char* csbstr(const char* channel, const char* value) {
  const uint64_t ch = NOMBREDECHAINE(channel);
  const uint64_t v = NOMBREDECHAINE(value);
  return number_text(sbdouble_bits(ch, v));
}
const char* cnsbstr(const char* channel) {
  return nsbdouble_of(NOMBREDECHAINE(channel));
}

}  // extern "C"
