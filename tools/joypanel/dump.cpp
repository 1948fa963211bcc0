// The panel's dump: what the window shows, written as text to a file
// whenever it changes, with the screen places of the gauges and controls,
// so that scripts can follow the window.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app.h"
#include "tool_support.h"

namespace panel {

using tools::format;

namespace {

// Returns a control's screen place as "x y w h".
std::string screen_place(HWND w, const RECT& r) {
  POINT corner = {r.left, r.top};
  // Layout rectangles are in client coordinates. Only the corner needs converting: sides from 10
  // to 110 give a width of 100 wherever the window stands.
  ClientToScreen(w, &corner);
  return format("%ld %ld %ld %ld", corner.x, corner.y, r.right - r.left, r.bottom - r.top);
}

}  // namespace

// Returns the text of a control.
std::string control_text(HWND control) {
  // A longer text is cut to 255 characters and the terminator.
  char text[256];
  GetWindowTextA(control, text, sizeof text);
  return text;
}

// Returns the channel of the relay toggle with the keyboard focus, or -1 when none has it, as
// while another program is active.
int focused_relay(const App* a) {
  const HWND focus = GetFocus();
  for (int ch = 0; ch < kRelayCount; ++ch)
    if (a->relay[ch] == focus) return ch;
  return -1;
}

// Builds the whole text afresh at each call and writes it only when it differs from the last one
// written. Relay and output values come from the controls themselves, so callers update those
// first, as refresh does.
void write_dump(App* a) {
  if (a->dump_path.empty()) return;
  const Texts& t = a->texts;
  const Layout& l = a->layout;
  std::string d;
  d += "title: " + t.title + "\ndetail: " + t.detail + "\ndriver: " + t.path + "\n";
  d += "reads: " + t.reads + "\n";
  d += "notice: " + t.notice + "\nmessage: " + t.message + "\n";
  for (int ch = 0; ch < kAnalogCount; ++ch) d += "analog: " + t.analog[ch] + "\n";
  for (int ch = 0; ch < kButtonCount; ++ch)
    d += format("button: %s: %s\n", t.button[ch].c_str(),
                a->loaded() && a->snapshot.eb[ch] == 1 ? "lit" : "dark");
  for (HWND r : a->relay)
    d += format("relay: %s%s\n", control_text(r).c_str(),
                SendMessageA(r, BM_GETCHECK, 0, 0) == BST_CHECKED ? " (pressed)" : "");
  d += "output: " + t.output_label + ": " + control_text(a->output_edit) + "; " + t.output + "\n";
  d += format("simulated button: %s\n", IsWindowVisible(a->simulated) ? "shown" : "hidden");
  d += format("focused relay: %d\n", focused_relay(a));
  d += "status: " + t.status + "\n";
  d += a->menu_dump;
  d += format("dpi: %d\n", l.dpi);
  d += "place plot: " + screen_place(a->window, l.plot) + "\n";
  // Channels 0 and 1 share the plot, so bar 0 is labelled as channel 2.
  for (int b = 0; b < kBarCount; ++b)
    d += format("place bar %d: ", 2 + b) + screen_place(a->window, l.bar[b]) + "\n";
  d += "place compass: " + screen_place(a->window, l.compass) + "\n";
  for (int ch = 0; ch < kButtonCount; ++ch)
    d += format("place lamp %d: ", ch) + screen_place(a->window, l.lamp[ch]) + "\n";
  for (int ch = 0; ch < kRelayCount; ++ch)
    d += format("place relay %d: ", ch) + screen_place(a->window, l.relay[ch]) + "\n";
  d += "place spin: " + screen_place(a->window, l.output_spin) + "\n";
  d += "place simulated button: " + screen_place(a->window, l.sim_button) + "\n";
  RECT frame;
  GetWindowRect(a->window, &frame);
  d += format("place window: %ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left,
              frame.bottom - frame.top);
  if (d == a->last_dump) return;
  // The text goes to a side file first, so dump_path is replaced only by a completely written one.
  const std::string temporary = a->dump_path + ".new";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) return;
  const bool written = std::fwrite(d.data(), 1, d.size(), f) == d.size();
  // fclose flushes the buffer, so it can fail too, and it must come before the move. last_dump
  // changes only once the move succeeds; after a failure the next call tries again.
  if (std::fclose(f) == 0 && written &&
      MoveFileExA(temporary.c_str(), a->dump_path.c_str(), MOVEFILE_REPLACE_EXISTING))
    a->last_dump = d;
}

}  // namespace panel
