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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app.h"
#include "tool_support.h"

namespace panel {
namespace {

using tools::format;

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

}  // namespace
}  // namespace panel

// Parses the command line, opens the window and runs it until it closes.
int main(int argc, char** argv) {
  using namespace panel;
  App app;
  std::string path = tools::beside_program(kDefaultDriver);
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
