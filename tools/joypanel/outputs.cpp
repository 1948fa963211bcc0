// The panel's writes to the driver's outputs: the relays, the analog
// output's double memory stepped or typed, and its integer memory.
#include <windows.h>

#include <string>

#include "app.h"
#include "number_text.h"

namespace panel {

namespace {

// Writes the analog output's double memory and shows the read-back in its
// box, even while the box has the focus.
void set_output(App* a, double value) {
  if (!a->loaded()) return;
  a->driver.set_output(0, value);
  refresh(a);
  SetWindowTextA(a->output_edit, exact(a->snapshot.rsad).c_str());
  write_dump(a);
}

}  // namespace

void toggle_relay(App* a, int ch) {
  if (!a->loaded()) return;
  a->driver.set_relay(ch, a->driver.read_relay(ch) == 1 ? 0 : 1);
  refresh(a);
}

void step_output(App* a, int steps) {
  if (a->loaded()) set_output(a, a->driver.read_output(0) + steps * kOutputStep);
}

void step_output_int(App* a, int steps) {
  if (!a->loaded()) return;
  a->driver.set_output_int(0, a->driver.read_output_int(0) + steps);
  refresh(a);
}

void apply_typed_output(App* a) {
  if (!a->loaded()) return;
  const std::string typed = control_text(a->output_edit);
  double value = 0;
  if (read_number_text(typed, &value)) {
    a->texts.message.clear();
    set_output(a, value);
  } else {
    a->texts.message = "\"" + typed + "\" is not a number: " + why_not_a_number(typed);
    InvalidateRect(a->window, &a->layout.message, FALSE);
    refresh(a);
  }
  SendMessageA(a->output_edit, EM_SETSEL, 0, -1);
}

}  // namespace panel
