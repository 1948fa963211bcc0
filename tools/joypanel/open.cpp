// How the panel opens a driver: by path in place of the one in use, from
// the file dialog, the simulated one, or a DLL dropped on the window.
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "app.h"
#include "joysticks.h"
#include "tool_support.h"

namespace panel {

using tools::beside_program;

// Keeps the trailing separator, so a file name can be appended directly: "C:\a\b.dll" gives
// "C:\a\". A bare file name gives "".
std::string folder_of(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Binds the new driver into a local first, so that a failure leaves the one in use running and
// only shows the reason as the message.
void open(App* a, const std::string& path) {
  Driver next;
  std::string why;
  if (!tools::bind_channel_driver(tools::open_driver(path, "joypanel"), &next, &why)) {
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
  // refresh leaves the box alone while it has the focus, so the previous driver's value is cleared
  // here.
  SetWindowTextA(a->output_edit, "");
  // refresh counts this down before testing it, so 0 makes it probe the joysticks at once.
  a->ticks_to_probe = 0;
  refresh(a);
  InvalidateRect(a->window, nullptr, FALSE);
}

void open_from_dialog(App* a) {
  char file[MAX_PATH * 2] = "";
  const std::string start = a->loaded() ? folder_of(a->driver.path) : folder_of(beside_program(""));
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = a->window;
  // The literal's own terminator supplies the second null that ends the list.
  ofn.lpstrFilter = "Drivers (*.dll)\0*.dll\0All files (*.*)\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = start.c_str();
  ofn.lpstrTitle = "Open a driver";
  // OFN_NOCHANGEDIR keeps the current folder, on which a relative dump_path depends.
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (GetOpenFileNameA(&ofn)) open(a, file);
}

void open_simulated(App* a) {
  // Prefers the simulated driver beside the one in use, and falls back to the one beside the
  // program.
  std::string path = a->loaded() ? folder_of(a->driver.path) + kSimulatedDriver : "";
  if (path.empty() || GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
    path = beside_program(kSimulatedDriver);
  open(a, path);
}

// Takes ownership of the drop's memory and frees it on every path. Only the first file of a drop
// is opened.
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
      // A length of -1 converts up to and including the terminator. If the conversion fails, path
      // stays empty and nothing is opened.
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

}  // namespace panel
