/*
 * Turns a window size and DPI into rectangles, a driver snapshot into strings, and both into GDI
 * drawing. A Layout and a Texts carry the results between these steps, so painting neither
 * measures the window nor calls the driver. The drawing helpers skip parts outside the DC's clip
 * region, and the shared DC brush and pen stay selected from one call to the next. The strings and
 * the painting must agree on the spacing inside the hat's text, which is taken apart again when
 * drawn.
 */
#include "view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tool_support.h"

namespace panel {

namespace {

// The largest reading of an axis: the field's 65535 divided by 256.
constexpr double kFullScale = 65535.0 / 256.0;

// Takes a size instead of corners. As usual in GDI, right and bottom lie one pixel past the area.
RECT rect(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }
int width_of(const RECT& r) { return r.right - r.left; }
int height_of(const RECT& r) { return r.bottom - r.top; }

// Returns where a reading of 0 .. kFullScale falls on a span of n pixels.
int position(double ead, int n) {
  double f = ead / kFullScale;
  if (!(f >= 0)) f = 0;  // also catches a NaN
  if (f > 1) f = 1;
  // Scaling by n - 1 puts full scale on the last pixel, not past it: with n = 101, half of
  // kFullScale gives 50 and full scale gives 100.
  return static_cast<int>(std::lround(f * (n - 1)));
}

// Tells whether any of the rectangle, with its frame, lies in the part
// being repainted; the rest is left as the last frame drew it.
bool visible(HDC dc, const RECT& r) {
  // The frame is drawn one pixel outside the rectangle, so a repaint that touches only the frame
  // must count too.
  const RECT framed = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  return RectVisible(dc, &framed) != FALSE;
}

// The rectangle is taken by value because DrawTextA wants one it may write to. DT_NOPREFIX keeps
// an ampersand in a name from turning into an underline.
void text(HDC dc, const std::string& s, RECT r, UINT flags) {
  if (!visible(dc, r)) return;
  DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &r,
            flags | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

// Recolours the DC's stock brush, so there is no brush to create or delete for each colour.
void fill(HDC dc, const RECT& r, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Draws a one-pixel frame just outside the rectangle.
void frame(HDC dc, const RECT& inner, COLORREF colour) {
  RECT outer = {inner.left - 1, inner.top - 1, inner.right + 1, inner.bottom + 1};
  SetDCBrushColor(dc, colour);
  FrameRect(dc, &outer, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Leaves the DC brush and DC pen selected. draw_compass relies on this for its tick marks, which
// are drawn with whatever pen is selected.
void ellipse(HDC dc, const RECT& r, COLORREF inside, COLORREF edge) {
  SelectObject(dc, GetStockObject(DC_BRUSH));
  SelectObject(dc, GetStockObject(DC_PEN));
  SetDCBrushColor(dc, inside);
  SetDCPenColor(dc, edge);
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

// Draws the X/Y square: a grid, and the crosshair where the readings put it.
void draw_plot(HDC dc, const Layout& l, const Snapshot* s) {
  const RECT& p = l.plot;
  if (!visible(dc, p)) return;
  fill(dc, p, RGB(0xFF, 0xFF, 0xFF));
  frame(dc, p, RGB(0x80, 0x80, 0x80));
  const int w = width_of(p), h = height_of(p);
  for (int i = 1; i < 4; ++i) {
    const COLORREF grid = i == 2 ? RGB(0xB0, 0xB0, 0xB0) : RGB(0xE0, 0xE0, 0xE0);
    // Uses the same w - 1 scale as position(), so a half reading lands on the darker middle line:
    // for w = 101 the lines are at 25, 50 and 75.
    fill(dc, rect(p.left + i * (w - 1) / 4, p.top, 1, h), grid);
    fill(dc, rect(p.left, p.top + i * (h - 1) / 4, w, 1), grid);
  }
  if (s == nullptr) return;
  const int x = p.left + position(s->ead[0], w);
  const int y = p.top + position(s->ead[1], h);
  // Line widths and dot sizes scale with the DPI: 2 pixels at 96 DPI, 3 at 144.
  const int thick = MulDiv(2, l.dpi, 96);
  fill(dc, rect(x - thick / 2, p.top, thick, h), kCrosshair);
  fill(dc, rect(p.left, y - thick / 2, w, thick), kCrosshair);
  const int dot = MulDiv(5, l.dpi, 96);
  // The extra 1 makes up for the excluded right and bottom edges, giving a dot 2 * dot + 1 pixels
  // wide with (x, y) at its centre.
  ellipse(dc, RECT{x - dot, y - dot, x + dot + 1, y + dot + 1}, kCrosshair, kCrosshair);
}

// Draws one bar filled from the left as far as the reading goes.
void draw_bar(HDC dc, const RECT& bar, const double* ead) {
  if (!visible(dc, bar)) return;
  fill(dc, bar, RGB(0xFF, 0xFF, 0xFF));
  frame(dc, bar, RGB(0x80, 0x80, 0x80));
  if (ead == nullptr) return;
  // Asks for a pixel count, not a pixel index, hence the width plus one: a bar 100 wide gets 0 for
  // a zero reading and 100, the whole bar, at full scale.
  const int filled = position(*ead, width_of(bar) + 1);
  fill(dc, rect(bar.left, bar.top, filled, height_of(bar)), kBarFill);
}

// Draws the hat as a compass: a needle from the centre towards the
// direction, or a dot in the centre when the hat is centred.
void draw_compass(HDC dc, const Layout& l, const Snapshot* s) {
  const RECT& c = l.compass;
  if (!visible(dc, c)) return;
  ellipse(dc, c, RGB(0xFF, 0xFF, 0xFF), RGB(0x80, 0x80, 0x80));
  const int cx = (c.left + c.right) / 2, cy = (c.top + c.bottom) / 2;
  const int radius = width_of(c) / 2;
  const int tick = MulDiv(4, l.dpi, 96);
  for (int q = 0; q < 4; ++q) {
    // The quarters run clockwise from the top: up, right, down, left. Window y grows downwards, so
    // up is -1.
    const int dx = q == 1 ? 1 : q == 3 ? -1 : 0, dy = q == 0 ? -1 : q == 2 ? 1 : 0;
    SetDCPenColor(dc, RGB(0x80, 0x80, 0x80));
    MoveToEx(dc, cx + dx * (radius - tick), cy + dy * (radius - tick), nullptr);
    LineTo(dc, cx + dx * radius, cy + dy * radius);
  }
  if (s == nullptr) return;
  const int dot = MulDiv(4, l.dpi, 96);
  // Multiplying by 256 gives the direction in hundredths of a degree: an ead of 35.15625 becomes
  // 9000, or 90 degrees.
  const double hundredths = s->ead[kHatChannel] * 256.0;
  // Anything outside 0 up to but not including 36000 counts as centred, such as the full-scale
  // 65535. The negated test sends a NaN here as well.
  if (!(hundredths >= 0 && hundredths < 36000)) {
    ellipse(dc, RECT{cx - dot, cy - dot, cx + dot + 1, cy + dot + 1}, kNeedle, kNeedle);
    return;
  }
  // The angle is measured clockwise from the top, so x takes the sine and y the negated cosine.
  // 9000 gives a quarter turn, sine 1 and cosine 0, and the needle points right.
  const double angle = hundredths / 100.0 * 3.14159265358979323846 / 180.0;
  const int tip_x = cx + static_cast<int>(std::lround(std::sin(angle) * (radius - tick - 2)));
  const int tip_y = cy - static_cast<int>(std::lround(std::cos(angle) * (radius - tick - 2)));
  // The stock DC pen is one pixel wide, so the thicker needle needs a pen of its own. It must be
  // selected out of the DC before it is deleted.
  const HPEN pen = CreatePen(PS_SOLID, MulDiv(3, l.dpi, 96), kNeedle);
  const HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, cx, cy, nullptr);
  LineTo(dc, tip_x, tip_y);
  SelectObject(dc, old);
  DeleteObject(pen);
  ellipse(dc, RECT{cx - dot / 2, cy - dot / 2, cx + dot / 2 + 1, cy + dot / 2 + 1}, kNeedle,
          kNeedle);
}

}  // namespace

// Rows are stacked from the top by moving y down and from the bottom by moving bottom up; the body
// gets what is left between. At 640 by 460 and 96 DPI, y ends at 122 and bottom at 356, a body 234
// high.
Layout compute_layout(int width, int height, int dpi) {
  auto px = [dpi](int v) { return MulDiv(v, dpi, 96); };
  Layout l = {};
  l.dpi = dpi;
  const int m = px(10), gap = px(12), line = px(18);
  const int inner_w = width - 2 * m;
  int y = m;
  l.title = rect(m, y, inner_w, px(22));
  y += px(22);
  l.detail = rect(m, y, inner_w, line);
  y += line;
  l.path = rect(m, y, inner_w, line);
  y += line + px(4);
  const int button_w = px(280);
  l.notice = rect(m, y, inner_w, px(26));
  // The button lies on the right end of the notice strip; paint_view stops a warning's words at
  // its left edge.
  l.sim_button = rect(width - m - button_w - px(2), y + px(1), button_w, px(24));
  y += px(26);
  l.message = rect(m, y, inner_w, line);
  y += line + px(6);

  // The controls and the status line along the bottom.
  int bottom = height - m;
  l.status = rect(m, bottom - line, inner_w, line);
  bottom -= line + px(6);
  const int row = px(26), label_w = px(150);
  l.output_label = rect(m, bottom - row, label_w, row);
  l.output_edit = rect(m + label_w, bottom - row, px(120), row);
  l.output_spin = rect(l.output_edit.right, bottom - row, px(18), row);
  l.output_text = rect(l.output_spin.right + gap, bottom - row,
                       width - m - l.output_spin.right - gap, row);
  bottom -= row + px(6);
  l.relay_label = rect(m, bottom - row, label_w, row);
  // The 6-pixel gap between toggles leaves room for the 3 pixels that focus_ring adds on each
  // side, so neighbouring rings do not overlap.
  const int relay_w = px(110);
  for (int ch = 0; ch < kRelayCount; ++ch)
    l.relay[ch] = rect(m + label_w + ch * (relay_w + px(6)), bottom - row, relay_w, row);
  bottom -= row + gap;

  // The body: the square, the bars and the compass, the lamps.
  const int body_h = bottom - y;
  const int lamps_w = px(130);
  // The square is limited by the height, less two lines of text below it, and by 45% of the width
  // shared with the middle column. At the size above that is min(192, 209) = 192.
  const int side = std::max(px(80), std::min(body_h - 2 * line - px(6),
                                             (inner_w - lamps_w - 2 * gap) * 45 / 100));
  // Shrunk by a pixel on each side, since frame() draws outside the rectangle it is given. The
  // bars do the same.
  l.plot = rect(m + 1, y + 1, side - 2, side - 2);
  l.x_text = rect(m, y + side + px(4), side + gap, line);
  l.y_text = rect(m, y + side + px(4) + line, side + gap, line);

  const int mid_x = m + side + gap;
  const int mid_w = width - m - lamps_w - gap - mid_x;
  const int bar_h = px(14);
  int by = y;
  for (int b = 0; b < kBarCount; ++b) {
    l.bar_text[b] = rect(mid_x, by, mid_w, line);
    l.bar[b] = rect(mid_x + 1, by + line + 1, mid_w - 2, bar_h - 2);
    by += line + bar_h + px(8);
  }
  // Takes the height left under the bars, capped by half the column and 130 scaled pixels, but
  // never under 40. At the size above, 356 - 282 - 4 gives 70.
  const int compass = std::max(px(40), std::min(bottom - by - px(4), std::min(mid_w / 2, px(130))));
  l.compass = rect(mid_x, by + px(4), compass, compass);
  l.hat_text = rect(mid_x + compass + gap, by + px(4), mid_w - compass - gap, compass);

  const int lamp_x = width - m - lamps_w;
  // Rows shrink below 24 scaled pixels when needed, so that all the lamps fit in the body's
  // height.
  const int lamp_row = std::min(px(24), body_h / kButtonCount);
  const int lamp = lamp_row - px(6);
  for (int ch = 0; ch < kButtonCount; ++ch) {
    const int ly = y + ch * lamp_row;
    l.lamp[ch] = rect(lamp_x, ly + (lamp_row - lamp) / 2, lamp, lamp);
    l.lamp_text[ch] = rect(lamp_x + lamp + px(8), ly, lamps_w - lamp - px(8), lamp_row);
  }
  return l;
}

std::string exact(double value) {
  std::string s = tools::format("%.8f", value);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Trimming zeros stops at the point, so whole numbers keep their own: "100.00000000" becomes
  // "100." and then "100", while 0.5 stays "0.5".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Sets only the channel texts; the title, notice, message, path and status in t are left as they
// were.
void describe_channels(const Driver& d, const Snapshot& s, bool no_reading, Texts* t) {
  for (int ch = 0; ch < kAnalogCount; ++ch)
    t->analog[ch] = tools::format("%s   ea %d   ead %s", text_or_empty(d.analog_name(ch)), s.ea[ch],
                                  exact(s.ead[ch]).c_str());
  // Appended to a string assigned afresh above, so repeated calls do not pile up. paint_view
  // splits the line at the three spaces before "ea" and before the bracket; change both places
  // together.
  t->analog[kHatChannel] +=
      "   (" + (no_reading ? std::string(kNoReading) : tools::hat_direction(s.ead[kHatChannel])) + ")";
  for (int ch = 0; ch < kButtonCount; ++ch) t->button[ch] = text_or_empty(d.button_name(ch));
  t->relay_label = "Relays (sb, rsb)";
  t->output_label = tools::format("%s (sad)", text_or_empty(d.output_name(0)));
  t->output = tools::format("rsad %s   rsa %d", exact(s.rsad).c_str(), s.rsa);
}

// Used for drawing the ring and for invalidating it when the focus moves, so both cover the same
// area. The relay must be a valid index.
RECT focus_ring(const Layout& l, int relay) {
  RECT r = l.relay[relay];
  const int out = MulDiv(3, l.dpi, 96);
  InflateRect(&r, out, out);
  return r;
}

// The DC comes back with its font, brush, pen, text colour and background mode changed; the
// window's paint uses a temporary DC for each frame.
void paint_view(HDC dc, const Layout& l, const Texts& t, const Snapshot* s, HFONT font,
                HFONT bold, bool warn_notice, bool no_reading, int focused_relay) {
  // With no reading the gauges show no position at all, not the corner or
  // the north that the driver's zeros would put them at.
  const Snapshot* gauges = no_reading ? nullptr : s;
  RECT all;
  GetClipBox(dc, &all);
  fill(dc, all, GetSysColor(COLOR_BTNFACE));
  // Lets text keep the colour beneath it, such as the notice strip or a white gauge.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SelectObject(dc, bold);
  text(dc, t.title, l.title, DT_LEFT | DT_END_ELLIPSIS);
  SelectObject(dc, font);
  text(dc, t.detail, l.detail, DT_LEFT | DT_END_ELLIPSIS);
  text(dc, "driver: " + t.path + (t.reads.empty() ? "" : "   reads " + t.reads), l.path,
       DT_LEFT | DT_PATH_ELLIPSIS);
  if (!t.notice.empty() && visible(dc, l.notice)) {
    fill(dc, l.notice, warn_notice ? RGB(0xFF, 0xE8, 0x90) : RGB(0xD8, 0xE8, 0xFF));
    RECT words = l.notice;
    words.left += MulDiv(6, l.dpi, 96);
    if (warn_notice) words.right = l.sim_button.left;
    text(dc, t.notice, words, DT_LEFT | DT_END_ELLIPSIS);
  }
  if (!t.message.empty()) {
    SetTextColor(dc, RGB(0xB0, 0x00, 0x00));
    text(dc, t.message, l.message, DT_LEFT | DT_END_ELLIPSIS);
    // The texts that follow do not set a colour, so the red must be undone here.
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  }

  draw_plot(dc, l, gauges);
  text(dc, t.analog[0], l.x_text, DT_LEFT | DT_END_ELLIPSIS);
  text(dc, t.analog[1], l.y_text, DT_LEFT | DT_END_ELLIPSIS);
  // Must follow draw_plot, whose white fill would cover the words.
  if (no_reading) text(dc, kNoReading, l.plot, DT_CENTER);
  for (int b = 0; b < kBarCount; ++b) {
    // Analog inputs 0 and 1 belong to the square, so bar b shows input 2 + b.
    text(dc, t.analog[2 + b], l.bar_text[b], DT_LEFT | DT_END_ELLIPSIS);
    draw_bar(dc, l.bar[b], gauges ? &gauges->ead[2 + b] : nullptr);
    if (no_reading) text(dc, kNoReading, l.bar[b], DT_CENTER);
  }
  draw_compass(dc, l, gauges);
  // The hat's line in three parts, each on a line of its own, so that no
  // value is ever broken: the name, the readings, the direction.
  const std::string& hat_line = t.analog[kHatChannel];
  // The direction is searched from the end because it was appended last, and a name may hold a
  // bracket too. "A   ea 1   ead 2   (B)" splits into "A", "ea 1   ead 2" and "(B)". Either search
  // can fail, for instance on an empty text, and the checks below then give an empty part.
  const size_t readings = hat_line.find("   ea "), direction = hat_line.rfind("   (");
  const std::string parts[3] = {
      hat_line.substr(0, readings),
      readings == std::string::npos ? "" : hat_line.substr(readings + 3, direction - readings - 3),
      direction == std::string::npos ? "" : hat_line.substr(direction + 3)};
  RECT hat = l.hat_text;
  const int line = MulDiv(18, l.dpi, 96);
  hat.bottom = hat.top + line;
  for (const std::string& part : parts) {
    text(dc, part, hat, DT_LEFT | DT_END_ELLIPSIS);
    OffsetRect(&hat, 0, line);
  }
  for (int ch = 0; ch < kButtonCount; ++ch) {
    // Reads s rather than gauges, so no_reading by itself does not turn the lamps off; a missing
    // snapshot does.
    const bool on = s != nullptr && s->eb[ch] == 1;
    if (visible(dc, l.lamp[ch])) ellipse(dc, l.lamp[ch], on ? kLampOn : kLampOff, RGB(0x30, 0x30, 0x30));
    text(dc, t.button[ch], l.lamp_text[ch], DT_LEFT | DT_END_ELLIPSIS);
  }
  text(dc, t.relay_label, l.relay_label, DT_LEFT | DT_END_ELLIPSIS);
  text(dc, t.output_label, l.output_label, DT_LEFT | DT_END_ELLIPSIS);
  text(dc, t.output, l.output_text, DT_LEFT | DT_END_ELLIPSIS);
  text(dc, t.status, l.status, DT_LEFT | DT_END_ELLIPSIS);
  if (focused_relay >= 0 && focused_relay < kRelayCount) {
    // Two pixels wide (more at a higher DPI), inside its place, in the gap
    // around the toggle.
    RECT ring = focus_ring(l, focused_relay);
    SetDCBrushColor(dc, kFocusRing);
    // Each pass draws a one-pixel frame and steps inwards. At 96 DPI two passes use the outer two
    // of the ring's three pixels, leaving one clear beside the toggle.
    for (int i = 0; i < MulDiv(2, l.dpi, 96); ++i) {
      FrameRect(dc, &ring, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
      InflateRect(&ring, -1, -1);
    }
  }
}

}  // namespace panel
