// What the panel shows: where each part of the window lies at a size and
// DPI, the texts of one snapshot, and the drawing of the gauges (the X/Y
// crosshair, the bars, the hat's compass, the button lamps) into a DC.
#pragma once

#include <windows.h>

#include <string>

#include "panel_driver.h"

namespace panel {

constexpr int kBarCount = 4;  // Z, R, U, V

// The places of the window's parts, in client coordinates.
struct Layout {
  int dpi;
  RECT title, detail, path, notice, sim_button, message;
  RECT plot;                          // the X/Y square, inside its frame
  RECT x_text, y_text;
  RECT bar[kBarCount], bar_text[kBarCount];  // bars inside their frames
  RECT compass, hat_text;
  RECT lamp[kButtonCount], lamp_text[kButtonCount];
  RECT relay_label, relay[kRelayCount];
  RECT output_label, output_edit, output_spin, output_text;
  RECT status;
};

// Returns the places of the parts for a client area of that size at that DPI.
Layout compute_layout(int width, int height, int dpi);

// The smallest client area, at 96 DPI, at which every part stays usable.
constexpr int kMinWidth = 640;
constexpr int kMinHeight = 460;

// The texts the window shows, besides those of its controls.
struct Texts {
  std::string title, detail, path, reads, notice, message;
  std::string analog[kAnalogCount];  // name, ea and ead of each analog input
  std::string button[kButtonCount];  // each button's name
  std::string relay_label, output_label, output;
  std::string status;
};

// Fills the texts of the channels from a snapshot of the driver; with
// no_reading, the driver's joystick does not answer and the gauges say so.
void describe_channels(const Driver& d, const Snapshot& s, bool no_reading, Texts* t);

// What the gauges show when the driver's joystick does not answer.
constexpr char kNoReading[] = "no reading";

// Formats a double exactly for the readings (multiples of 1/256 need up to
// eight decimals), without trailing zeros.
std::string exact(double value);

// Draws the window's background, texts and gauges into a DC, the parts
// that lie in its clip region only. Without a snapshot the gauges are drawn
// empty; with no_reading they are drawn empty and say "no reading". The
// relay that has the focus (focused_relay, -1 for none) gets a ring of its
// own around it, which shows on an "on" relay as on an "off" one.
void paint_view(HDC dc, const Layout& l, const Texts& t, const Snapshot* s, HFONT font,
                HFONT bold, bool warn_notice, bool no_reading, int focused_relay);

// Returns the place of the focus ring around a relay's toggle, all of it.
RECT focus_ring(const Layout& l, int relay);

// The colours the gauges draw with, which the tests look for on screen.
constexpr COLORREF kCrosshair = RGB(0xD0, 0x10, 0x10);
constexpr COLORREF kBarFill = RGB(0x20, 0x60, 0xD0);
constexpr COLORREF kLampOn = RGB(0x10, 0xC0, 0x30);
constexpr COLORREF kLampOff = RGB(0x60, 0x60, 0x60);
constexpr COLORREF kNeedle = RGB(0xD0, 0x10, 0x10);
constexpr COLORREF kFocusRing = RGB(0x10, 0x10, 0x10);

}  // namespace panel
