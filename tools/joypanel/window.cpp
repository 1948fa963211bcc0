// The panel's window: its controls and their fonts and places for the
// window's size and DPI, the painting of each frame into an off-screen
// bitmap, and the window procedure that routes the messages.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "app.h"
#include "tool_support.h"

namespace panel {

using tools::format;

namespace {

// Returns what the window owns, kept in its user data.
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

// Gives a control its place.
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

// Paints the parts of the window that need it.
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

// Makes a child control of the window.
HWND make_control(HWND parent, const char* cls, DWORD style, int id, DWORD ex_style = 0) {
  return CreateWindowExA(ex_style, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleA(nullptr), nullptr);
}

// Makes the relays' toggles, the analog output's box and spin, and the
// button that opens the simulated driver.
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

}  // namespace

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

}  // namespace panel
