// The driver's title and detail texts, as its joystick source names them,
// and which joystick the module reads, fixed when it is loaded.
#include "joydrv32.h"
#include "core/joystick_choice.h"
#include "core/joystick_source.h"

namespace joydrv {
namespace {

// Room for the longer numbered text of any source and two digits.
constexpr size_t kTextRoom = 160;

// Set once at load, before any export can run; read only after.
bool g_numbered;
char g_title[kTextRoom];
char g_detail[kTextRoom];

// Copies `pattern` into `text`, its '#' replaced by the decimal `number`,
// cut to the room there is.
void fill_numbered(char (&text)[kTextRoom], const char* pattern, uint32_t number) {
  char digits[3];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0 && count < sizeof digits);
  size_t at = 0;
  for (; *pattern != 0 && at + 1 < kTextRoom; ++pattern) {
    if (*pattern != '#') {
      text[at++] = *pattern;
      continue;
    }
    for (size_t i = count; i > 0 && at + 1 < kTextRoom; --i) text[at++] = digits[i - 1];
  }
  text[at] = 0;
}

const char* title_text() { return g_numbered ? g_title : kJoystickSource.title; }
const char* detail_text() { return g_numbered ? g_detail : kJoystickSource.detail; }

}  // namespace

void choose_joystick(JoystickChoice choice) {
  g_chosen_joystick = choice.id;
  g_numbered = choice.name != JoystickName::plain;
  if (!g_numbered) return;
  fill_numbered(g_title, kJoystickSource.numbered_title, choice.id);
  fill_numbered(g_detail, kJoystickSource.numbered_detail, choice.id);
}

}  // namespace joydrv

using namespace joydrv;

// The title and the detail text; the param forms ignore their argument,
// and a double argument is never loaded.
const char* titre() { return title_text(); }
const char* detail() { return detail_text(); }
const char* titreparam(int32_t) { return title_text(); }
const char* detailparam(int32_t) { return detail_text(); }
const char* titreparamdouble(double) { return title_text(); }
const char* detailparamdouble(double) { return detail_text(); }
