// The panel's refresh, about 30 times a second: the driver read, the
// notice, the status line and the outputs' read-back updated, and only
// what changed marked for repainting.
#include <windows.h>

#include <string>

#include "app.h"
#include "tool_support.h"

namespace panel {

using tools::format;

namespace {

// The keys in one line, for the status line.
const char kKeyLine[] =
    "keys: Tab, Space, Up, Down, Enter, [ ], Ctrl+O, Alt+D, Alt+J, Alt+H, Alt+F4";

// Shows the relays' read-back on their toggles and the analog output's in
// its box, unless the user is typing in it.
void show_outputs(App* a) {
  for (int ch = 0; ch < kRelayCount; ++ch) {
    const bool on = a->loaded() && a->snapshot.rsb[ch] == 1;
    const std::string label = a->loaded()
        ? format("%s: %s", text_or_empty(a->driver.relay_name(ch)), on ? "on" : "off") : "-";
    char shown[128];
    GetWindowTextA(a->relay[ch], shown, sizeof shown);
    if (label != shown) SetWindowTextA(a->relay[ch], label.c_str());
    if ((SendMessageA(a->relay[ch], BM_GETCHECK, 0, 0) == BST_CHECKED) != on)
      SendMessageA(a->relay[ch], BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    EnableWindow(a->relay[ch], a->loaded());
  }
  if (GetFocus() != a->output_edit) {
    const std::string value = a->loaded() ? exact(a->snapshot.rsad) : "";
    char shown[64];
    GetWindowTextA(a->output_edit, shown, sizeof shown);
    if (value != shown) SetWindowTextA(a->output_edit, value.c_str());
  }
  EnableWindow(a->output_edit, a->loaded());
}

// Says whether the joystick answers or is simulated, and offers the
// simulated driver when no joystick answers.
void update_notice(App* a) {
  bool offer = false;
  if (!a->loaded()) {
    a->texts.notice = "No driver loaded: open one from the Driver menu (Ctrl+O).";
  } else if (is_simulated(a->driver)) {
    a->texts.notice = "Simulated joystick: no hardware, the readings are computed from the clock.";
  } else if (!a->joystick) {
    a->texts.notice = format("Joystick %u does not answer winmm: no reading.", a->joystick_id);
    if (!a->others.empty())
      a->texts.notice += " " + a->others + " (Joystick menu).";
    offer = true;
  } else {
    a->texts.notice = format("Joystick %u answers.", a->joystick_id);
  }
  ShowWindow(a->simulated, offer ? SW_SHOWNA : SW_HIDE);
}

// Marks for repainting the parts of the window whose reading or text
// changed since the last refresh, so that a frame redraws only those.
void invalidate_changes(App* a, const Snapshot& old, const Texts& before) {
  const Layout& l = a->layout;
  const Snapshot& now = a->snapshot;
  const Texts& t = a->texts;
  auto mark = [a](bool changed, RECT r) {
    if (!changed) return;
    InflateRect(&r, 2, 2);  // the frames around the gauges
    InvalidateRect(a->window, &r, FALSE);
  };
  auto moved = [&](int ch) { return old.ead[ch] != now.ead[ch] || before.analog[ch] != t.analog[ch]; };
  mark(before.notice != t.notice, l.notice);
  mark(moved(0) || moved(1), l.plot);
  mark(moved(0), l.x_text);
  mark(moved(1), l.y_text);
  for (int b = 0; b < kBarCount; ++b) {
    mark(moved(2 + b), l.bar[b]);
    mark(moved(2 + b), l.bar_text[b]);
  }
  mark(moved(kHatChannel), l.compass);
  mark(moved(kHatChannel), l.hat_text);
  for (int ch = 0; ch < kButtonCount; ++ch) mark(old.eb[ch] != now.eb[ch], l.lamp[ch]);
  mark(before.output != t.output, l.output_text);
  mark(before.status != t.status, l.status);
}

}  // namespace

void refresh(App* a) {
  const bool had_no_reading = a->no_reading();
  if (--a->ticks_to_probe <= 0) {
    a->joystick = joystick_answers(a->joystick_id);
    a->others = a->joystick ? "" : other_joysticks(a->joystick_id);
    a->ticks_to_probe = kProbeEvery;
  }
  // The gauges change as a whole when the joystick comes or goes.
  if (had_no_reading != a->no_reading()) InvalidateRect(a->window, nullptr, FALSE);
  const DWORD now = GetTickCount();
  ++a->rate_ticks;
  if (now - a->rate_since >= 1000) {
    a->rate = a->rate_ticks * 1000.0 / (now - a->rate_since);
    a->rate_since = now;
    a->rate_ticks = 0;
  }
  Texts before = a->texts;
  const Snapshot old = a->snapshot;
  if (a->loaded()) {
    a->snapshot = take_snapshot(a->driver);
    describe_channels(a->driver, a->snapshot, a->no_reading(), &a->texts);
  }
  update_notice(a);
  // The rate is known after the first second; until then it is not 0.
  if (!a->loaded())
    a->texts.status = format("no driver, nothing read   %s", kKeyLine);
  else if (a->rate == 0)
    a->texts.status = format("refreshing   %s", kKeyLine);
  else
    a->texts.status = format("refreshed %.0f times a second   %s", a->rate, kKeyLine);
  show_outputs(a);
  invalidate_changes(a, old, before);
  write_dump(a);
}

}  // namespace panel
