// Text forms: every argument and the result a zero-terminated text. A value
// form reads its argument texts as numbers, calls the all-double body of its
// operation on their bits (eadouble_bits and the like, real_adapters.h) and
// writes the double result as a number text into the calling thread's text
// buffer; a name form reads its channel text as a number and returns the
// name unchanged.
#include "joydrv32.h"
#include "numbers/numtext.h"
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

// Each text form exists in the stdcall and cdecl families with the same
// body; the conventions come from the declarations in joydrv32.h. A value
// form reads its channel text, then its value text, before it writes.
#define JOY_TEXT_VALUE(op, body)                                            \
  const char* std##op##str(const char* channel) {                          \
    return number_text(body(NOMBREDECHAINE(channel)));                      \
  }                                                                         \
  const char* c##op##str(const char* channel) {                            \
    return number_text(body(NOMBREDECHAINE(channel)));                      \
  }
#define JOY_TEXT_VALUE_WITH_VALUE(op, body)                                 \
  const char* std##op##str(const char* channel, const char* value) {       \
    const uint64_t ch = NOMBREDECHAINE(channel);                            \
    return number_text(body(ch, NOMBREDECHAINE(value)));                    \
  }                                                                         \
  const char* c##op##str(const char* channel, const char* value) {         \
    const uint64_t ch = NOMBREDECHAINE(channel);                            \
    return number_text(body(ch, NOMBREDECHAINE(value)));                    \
  }
#define JOY_TEXT_NAME(op, body)                                             \
  const char* std##op##str(const char* channel) {                          \
    return body(NOMBREDECHAINE(channel));                                   \
  }                                                                         \
  const char* c##op##str(const char* channel) { return body(NOMBREDECHAINE(channel)); }

extern "C" {

// defines: stdeadstr, ceadstr
JOY_TEXT_VALUE(ead, eadouble_bits)
// defines: stdneadstr, cneadstr
JOY_TEXT_NAME(nead, neadouble_bits)
// defines: stdsadstr, csadstr
JOY_TEXT_VALUE_WITH_VALUE(sad, sadouble_bits)
// defines: stdnsadstr, cnsadstr
JOY_TEXT_NAME(nsad, nsadouble_bits)
// defines: stdebstr, cebstr
JOY_TEXT_VALUE(eb, ebdouble_bits)
// defines: stdnebstr, cnebstr
JOY_TEXT_NAME(neb, nebdouble_bits)
// defines: stdsbstr, csbstr
JOY_TEXT_VALUE_WITH_VALUE(sb, sbdouble_bits)
// defines: stdnsbstr, cnsbstr
JOY_TEXT_NAME(nsb, nsbdouble_bits)

}  // extern "C"
