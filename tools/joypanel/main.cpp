// joypanel: a window over a driver of this interface. It shows the title,
// the detail and the path of the driver loaded and the winmm joystick it
// reads, X/Y as a crosshair, the
// other axes as bars, the hat as a compass and the buttons as lamps, each
// with its channel's name and readings, refreshed about 30 times a second;
// toggle buttons switch the relays and a spin box sets the analog output.
// Only the driver's exports are used, looked up by name.
//
//   joypanel [--dump FILE] [DRIVER.dll]
//
// Without a path it loads joydrv32.dll (joydrv64.dll in the 64-bit build)
// beside itself. Another driver is opened from the Driver menu (Ctrl+O) or
// by dropping a DLL on the window; the Joystick menu lists the winmm
// joysticks that answer and opens the copy of the driver that reads one
// (NAME-N.dll), making it beside the driver when asked. --dump writes what
// the window shows to FILE as text whenever that changes, with the screen
// places of the gauges and controls, so that scripts can follow it.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app.h"
#include "joysticks.h"
#include "number_text.h"
#include "tool_support.h"

namespace panel {

using tools::format;

App* app_of(HWND w) { return reinterpret_cast<App*>(GetWindowLongPtrA(w, GWLP_USERDATA)); }

// Returns the window's DPI: its monitor's where the system tells it, else
// the system's.
int dpi_of(HWND w) {
  using GetDpi = UINT(WINAPI*)(HWND);
  static const GetDpi get = tools::export_function<GetDpi>(GetModuleHandleA("user32.dll"),
                                                           "GetDpiForWindow");
  if (get != nullptr) {
    const UINT dpi = get(w);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  const HDC dc = GetDC(w);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(w, dc);
  return dpi > 0 ? dpi : 96;
}

std::string folder_of(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

using tools::beside_program;

// The keys in one line, for the status line.
const char kKeyLine[] =
    "keys: Tab, Space, Up, Down, Enter, [ ], Ctrl+O, Alt+D, Alt+J, Alt+H, Alt+F4";

// Makes the fonts for the window's DPI and gives them to the controls.
void make_fonts(App* a) {
  if (a->font) DeleteObject(a->font);
  if (a->bold) DeleteObject(a->bold);
  NONCLIENTMETRICSA metrics = {};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTA face = metrics.lfMessageFont;
  face.lfHeight = -MulDiv(9, a->layout.dpi, 72);
  a->font = CreateFontIndirectA(&face);
  face.lfWeight = FW_BOLD;
  face.lfHeight = -MulDiv(11, a->layout.dpi, 72);
  a->bold = CreateFontIndirectA(&face);
  for (HWND c : a->relay) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(a->font), TRUE);
  SendMessageA(a->output_edit, WM_SETFONT, reinterpret_cast<WPARAM>(a->font), TRUE);
  SendMessageA(a->simulated, WM_SETFONT, reinterpret_cast<WPARAM>(a->font), TRUE);
}

void place(HWND control, const RECT& r) {
  SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lays the window out for its client size and places the controls.
void relayout(App* a) {
  RECT client;
  GetClientRect(a->window, &client);
  a->layout = compute_layout(client.right, client.bottom, a->layout.dpi);
  for (int ch = 0; ch < kRelayCount; ++ch) place(a->relay[ch], a->layout.relay[ch]);
  place(a->output_edit, a->layout.output_edit);
  place(a->output_spin, a->layout.output_spin);
  place(a->simulated, a->layout.sim_button);
  InvalidateRect(a->window, nullptr, FALSE);
}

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

// Returns a control's screen place as "x y w h".
std::string screen_place(HWND w, const RECT& r) {
  POINT corner = {r.left, r.top};
  ClientToScreen(w, &corner);
  return format("%ld %ld %ld %ld", corner.x, corner.y, r.right - r.left, r.bottom - r.top);
}

std::string control_text(HWND control) {
  char text[256];
  GetWindowTextA(control, text, sizeof text);
  return text;
}

// Returns the relay whose toggle has the focus, or -1.
int focused_relay(const App* a) {
  const HWND focus = GetFocus();
  for (int ch = 0; ch < kRelayCount; ++ch)
    if (a->relay[ch] == focus) return ch;
  return -1;
}

// Writes what the window shows to the dump file when it changed. The file
// is replaced whole, so a reader never sees half of it.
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
  const std::string temporary = a->dump_path + ".new";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) return;
  const bool written = std::fwrite(d.data(), 1, d.size(), f) == d.size();
  if (std::fclose(f) == 0 && written &&
      MoveFileExA(temporary.c_str(), a->dump_path.c_str(), MOVEFILE_REPLACE_EXISTING))
    a->last_dump = d;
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

// Reads the driver, updates texts and controls, and repaints what changed.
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

// Opens the driver at path in place of the one in use. A DLL that does not
// load or is not of this interface is refused in words and the driver in
// use stays.
void open(App* a, const std::string& path) {
  Driver next;
  std::string why;
  if (!open_driver(path, &next, &why)) {
    a->texts.message = why;
    InvalidateRect(a->window, nullptr, FALSE);
    refresh(a);
    return;
  }
  close_driver(&a->driver);
  a->driver = next;
  a->texts.title = text_or_empty(a->driver.title());
  a->texts.detail = text_or_empty(a->driver.detail());
  a->texts.path = a->driver.path;
  a->joystick_id = tools::joystick_read_by(a->driver.path, &a->texts.reads);
  if (is_simulated(a->driver)) a->texts.reads = "simulated " + a->texts.reads;
  a->joystick = joystick_answers(a->joystick_id);
  a->texts.message.clear();
  SetWindowTextA(a->window, ("joypanel - " + a->texts.title).c_str());
  SetWindowTextA(a->output_edit, "");
  a->ticks_to_probe = 0;
  refresh(a);
  InvalidateRect(a->window, nullptr, FALSE);
}

// Asks for a driver with the system's file dialog and opens it.
void open_from_dialog(App* a) {
  char file[MAX_PATH * 2] = "";
  const std::string start = a->loaded() ? folder_of(a->driver.path) : folder_of(beside_program(""));
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = a->window;
  ofn.lpstrFilter = "Drivers (*.dll)\0*.dll\0All files (*.*)\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = start.c_str();
  ofn.lpstrTitle = "Open a driver";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (GetOpenFileNameA(&ofn)) open(a, file);
}

// Opens the simulated driver: beside the driver in use, else beside the panel.
void open_simulated(App* a) {
  std::string path = a->loaded() ? folder_of(a->driver.path) + kSimulatedDriver : "";
  if (path.empty() || GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
    path = beside_program(kSimulatedDriver);
  open(a, path);
}

// Opens the first file dropped on the window.
void open_dropped(App* a, HGLOBAL drop) {
  // The drop's layout (DROPFILES), read here so that the panel needs no shell32.
  struct Dropped {
    DWORD files_offset;
    POINT point;
    BOOL non_client;
    BOOL wide;
  };
  const Dropped* d = static_cast<const Dropped*>(GlobalLock(drop));
  std::string path;
  if (d != nullptr) {
    const char* names = reinterpret_cast<const char*>(d) + d->files_offset;
    if (d->wide) {
      const wchar_t* wide = reinterpret_cast<const wchar_t*>(names);
      char narrow[MAX_PATH * 2];
      if (WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr) > 0)
        path = narrow;
    } else {
      path = names;
    }
    GlobalUnlock(drop);
  }
  GlobalFree(drop);
  if (!path.empty()) open(a, path);
}

// Switches a relay and shows what the driver reads back.
void toggle_relay(App* a, int ch) {
  if (!a->loaded()) return;
  a->driver.set_relay(ch, a->driver.read_relay(ch) == 1 ? 0 : 1);
  refresh(a);
}

// Writes the analog output's double memory and shows the read-back in its
// box, even while the box has the focus.
void set_output(App* a, double value) {
  if (!a->loaded()) return;
  a->driver.set_output(0, value);
  refresh(a);
  SetWindowTextA(a->output_edit, exact(a->snapshot.rsad).c_str());
  write_dump(a);
}

// Steps the analog output's double memory by a number of steps from what
// it reads back.
void step_output(App* a, int steps) {
  if (a->loaded()) set_output(a, a->driver.read_output(0) + steps * kOutputStep);
}

// Steps the integer memory of the analog output (sa) from what crsa reads.
void step_output_int(App* a, int steps) {
  if (!a->loaded()) return;
  a->driver.set_output_int(0, a->driver.read_output_int(0) + steps);
  refresh(a);
}

// Writes the number typed in the analog output's box as the driver reads
// it. A text the driver would read as 0 without being a number ("3,5",
// "abc", "3.5 ") is not written: the panel says so and leaves it in the
// box to be corrected.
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

void paint(App* a) {
  // The frame is drawn only where the window needs it.
  const HRGN update = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(a->window, update, FALSE);
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(a->window, &ps);
  RECT client;
  GetClientRect(a->window, &client);
  // Every frame is drawn off screen and copied in one go, so nothing flickers.
  if (a->buffer == nullptr || a->buffer_size.cx != client.right ||
      a->buffer_size.cy != client.bottom) {
    if (a->buffer) DeleteObject(a->buffer);
    a->buffer = CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom));
    a->buffer_size = {client.right, client.bottom};
  }
  const HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(memory, a->buffer);
  SelectClipRgn(memory, update);
  DeleteObject(update);
  paint_view(memory, a->layout, a->texts, a->loaded() ? &a->snapshot : nullptr, a->font, a->bold,
             a->no_reading(), a->no_reading(), focused_relay(a));
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  EndPaint(a->window, &ps);
}

HWND make_control(HWND parent, const char* cls, DWORD style, int id, DWORD ex_style = 0) {
  return CreateWindowExA(ex_style, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleA(nullptr), nullptr);
}

void create_controls(App* a) {
  for (int ch = 0; ch < kRelayCount; ++ch)
    a->relay[ch] = make_control(a->window, "BUTTON",
                                WS_TABSTOP | BS_CHECKBOX | BS_PUSHLIKE | BS_NOTIFY |
                                    (ch == 0 ? WS_GROUP : 0),
                                kRelayId + ch);
  a->output_edit = make_control(a->window, "EDIT", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL,
                                kOutputEditId, WS_EX_CLIENTEDGE);
  a->output_spin = make_control(a->window, UPDOWN_CLASSA, 0, kOutputSpinId);
  SendMessageA(a->output_spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(a->output_edit), 0);
  SendMessageA(a->output_spin, UDM_SETRANGE32, 0, 100);
  SendMessageA(a->output_spin, UDM_SETPOS32, 0, 50);
  a->simulated = make_control(a->window, "BUTTON", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON,
                              kSimulatedId);
  SetWindowTextA(a->simulated, format("&Use the simulated joystick (%s)", kSimulatedDriver).c_str());
  ShowWindow(a->simulated, SW_HIDE);
  a->focus = a->relay[0];
}

LRESULT CALLBACK window_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  App* a = app_of(w);
  switch (msg) {
    case WM_NCCREATE: {
      a = static_cast<App*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
      a->window = w;
      SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(a));
      break;
    }
    case WM_CREATE:
      a->layout.dpi = dpi_of(w);
      create_controls(a);
      make_fonts(a);
      return 0;
    case WM_SIZE:
      relayout(a);
      return 0;
    case WM_GETMINMAXINFO: {
      if (a == nullptr || a->layout.dpi == 0) break;
      RECT r = {0, 0, MulDiv(kMinWidth, a->layout.dpi, 96), MulDiv(kMinHeight, a->layout.dpi, 96)};
      AdjustWindowRectEx(&r, GetWindowLongA(w, GWL_STYLE), TRUE, GetWindowLongA(w, GWL_EXSTYLE));
      reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = {r.right - r.left, r.bottom - r.top};
      return 0;
    }
    case 0x02E0: {  // WM_DPICHANGED: the window moved to a monitor of another DPI
      a->layout.dpi = HIWORD(wp);
      make_fonts(a);
      const RECT* suggested = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(w, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      relayout(a);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT:
      paint(a);
      return 0;
    case WM_TIMER:
      refresh(a);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        const HWND focused = GetFocus();
        if (focused != nullptr && IsChild(w, focused)) a->focus = focused;
      }
      return 0;
    case WM_SETFOCUS:
      if (a->focus != nullptr && IsWindowEnabled(a->focus)) SetFocus(a->focus);
      return 0;
    case WM_INITMENUPOPUP:
      if (reinterpret_cast<HMENU>(wp) == a->joystick_menu) fill_joystick_menu(a);
      return 0;
    case WM_DROPFILES:
      open_dropped(a, reinterpret_cast<HGLOBAL>(wp));
      return 0;
    case WM_NOTIFY: {
      const NMHDR* h = reinterpret_cast<const NMHDR*>(lp);
      if (h->idFrom == kOutputSpinId && h->code == UDN_DELTAPOS) {
        step_output(a, reinterpret_cast<const NMUPDOWN*>(lp)->iDelta);
        return TRUE;  // the spin keeps its middle position: the driver holds the value
      }
      break;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      if (id >= kRelayId && id < kRelayId + kRelayCount &&
          (HIWORD(wp) == BN_SETFOCUS || HIWORD(wp) == BN_KILLFOCUS)) {
        RECT ring = focus_ring(a->layout, id - kRelayId);
        InvalidateRect(w, &ring, FALSE);
        write_dump(a);
      } else if (id >= kRelayId && id < kRelayId + kRelayCount && HIWORD(wp) == BN_CLICKED) {
        toggle_relay(a, id - kRelayId);
      } else if (id == IDOK && GetFocus() == a->output_edit) {
        apply_typed_output(a);  // Enter in the box
      } else if (id == kSimulatedId || id == kMenuSimulated) {
        open_simulated(a);
      } else if (id == kMenuOpen) {
        open_from_dialog(a);
      } else if (id == kMenuExit) {
        DestroyWindow(w);
      } else if (id == kMenuHelp) {
        show_help(a);
      } else if (id == kMenuAbout) {
        show_about(a);
      } else if (id >= kMenuJoystick && id < kMenuJoystick + 16) {
        open_joystick(a, static_cast<uint32_t>(id - kMenuJoystick));
      }
      return 0;
    }
    case WM_DESTROY:
      KillTimer(w, 1);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

// Tells whether the standard error leads somewhere, as from a terminal or
// a redirection; a program started from Explorer has none.
bool has_stderr() {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  return err != nullptr && err != INVALID_HANDLE_VALUE && GetFileType(err) != FILE_TYPE_UNKNOWN;
}

// Shows a text on the standard error when it leads somewhere, else in a
// message box.
void tell(const std::string& text, UINT icon) {
  if (has_stderr()) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
  } else {
    MessageBoxA(nullptr, text.c_str(), "joypanel", MB_OK | icon);
  }
}

// Refuses a command line it cannot use: exit code 2.
int usage(const std::string& why) {
  tell("joypanel: " + why + " (joypanel --help shows the usage)\n", MB_ICONERROR);
  return 2;
}

}  // namespace panel

// Parses the command line, opens the window and runs it until it closes.
int main(int argc, char** argv) {
  using namespace panel;
  App app;
  std::string path = beside_program(kDefaultDriver);
  bool named = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
        std::strcmp(argv[i], "/?") == 0) {
      tell(help_text(), MB_ICONINFORMATION);
      return 0;
    } else if (std::strcmp(argv[i], "--dump") == 0) {
      if (i + 1 == argc) return usage("--dump needs the name of a file after it");
      app.dump_path = argv[++i];
    } else if (argv[i][0] == '-') {
      return usage(format("unknown option %s", argv[i]));
    } else if (named) {
      return usage(format("one driver at a time, not both %s and %s", path.c_str(), argv[i]));
    } else {
      path = argv[i];
      named = true;
    }
  }
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  wc.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(1), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
  wc.lpszClassName = kWindowClass;
  RegisterClassExA(&wc);

  // The first size follows the DPI of the screen the window opens on.
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  RECT r = {0, 0, MulDiv(760, dpi, 96), MulDiv(540, dpi, 96)};
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_ACCEPTFILES);
  // On a small screen the window starts no larger than the work area.
  RECT work;
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
    r.right = r.left + std::min(r.right - r.left, work.right - work.left);
    r.bottom = r.top + std::min(r.bottom - r.top, work.bottom - work.top);
  }
  const HWND w = CreateWindowExA(WS_EX_ACCEPTFILES | WS_EX_CONTROLPARENT, kWindowClass, "joypanel",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                 CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr,
                                 make_menu(&app), instance, &app);
  if (w == nullptr) return 1;
  // The system's winmm is loaded first, so that the driver binds to the one
  // the panel asks whether a joystick answers.
  app.joystick = joystick_answers(0);
  open(&app, path);
  ShowWindow(w, SW_SHOWDEFAULT);
  SetFocus(app.focus);
  SetTimer(w, 1, kRefreshMs, nullptr);

  ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'O', kMenuOpen}};
  const HACCEL accelerators = CreateAcceleratorTableA(keys, 1);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (TranslateAcceleratorA(w, accelerators, &msg)) continue;
    // Up and Down in the output's box step the output, as its spin does.
    if (msg.message == WM_KEYDOWN && msg.hwnd == app.output_edit &&
        (msg.wParam == VK_UP || msg.wParam == VK_DOWN)) {
      step_output(&app, msg.wParam == VK_UP ? 1 : -1);
      continue;
    }
    // [ and ] in the output's box step its integer memory (sa).
    if (msg.message == WM_CHAR && msg.hwnd == app.output_edit &&
        (msg.wParam == '[' || msg.wParam == ']')) {
      step_output_int(&app, msg.wParam == ']' ? 1 : -1);
      continue;
    }
    if (IsDialogMessageA(w, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DestroyAcceleratorTable(accelerators);
  close_driver(&app.driver);
  return static_cast<int>(msg.wParam);
}
