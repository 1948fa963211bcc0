// The panel's menus and what they open: the Joystick menu over the winmm
// joysticks that answer and the copies of the driver that read them, the
// help and the About box.
#include <windows.h>

#include <string>
#include <vector>

#include "app.h"
#include "joysticks.h"
#include "tool_support.h"

namespace panel {

using tools::beside_program;
using tools::format;

// The keys, the options and how the panel chooses its driver, for --help
// and the Help menu.
std::string help_text() {
  return format(
      "usage: joypanel [--dump FILE] [DRIVER.dll]\n"
      "       joypanel --help\n\n"
      "Shows a driver of this interface: its title, detail and path, the winmm\n"
      "joystick it reads, every channel, its relays and its analog output.\n\n"
      "The driver: DRIVER.dll, a path or a file name in the current folder;\n"
      "without it, %s beside joypanel. Another driver is opened from the\n"
      "Driver menu (Ctrl+O) or by dropping a DLL on the window. A copy named\n"
      "NAME-N.dll reads winmm joystick N (0 to 15); the Joystick menu lists the\n"
      "joysticks that answer and opens, or makes beside the driver, the copy\n"
      "that reads one.\n\n"
      "Keys: Tab and Shift+Tab move between the relays, the output's box and\n"
      "the buttons; Space switches the relay in focus (sb); in the output's\n"
      "box Up and Down step the analog output (sad) by 1, Enter writes the\n"
      "number typed, and [ and ] step its integer memory (sa) by 1; Ctrl+O\n"
      "opens a driver; Alt+D, Alt+J and Alt+H open the Driver, Joystick and\n"
      "Help menus; Alt+F4 quits.\n\n"
      "--dump FILE  writes what the window shows to FILE as text whenever it\n"
      "             changes, with the screen places of its parts, for scripts.\n"
      "--help       shows this help.\n",
      kDefaultDriver);
}

// Returns the other joysticks that answer winmm, as "Joystick 1 answers"
// or "Joysticks 1 and 4 answer", or "" when none does.
std::string other_joysticks(uint32_t id) {
  std::vector<uint32_t> ids;
  for (const tools::JoystickInfo& j : tools::list_joysticks())
    if (j.code == JOYERR_NOERROR && j.id != id) ids.push_back(j.id);
  if (ids.empty()) return "";
  const std::string text = tools::id_list(ids);
  return ids.size() > 1 ? "Joysticks " + text + " answer" : "Joystick " + text + " answers";
}

// Lists the joysticks that answer in the Joystick menu: each opens the copy
// of the driver that reads it, which is made beside the driver when it is
// not there yet.
void fill_joystick_menu(App* a) {
  const HMENU m = a->joystick_menu;
  while (GetMenuItemCount(m) > 0) DeleteMenu(m, 0, MF_BYPOSITION);
  const std::string driver = a->loaded() ? a->driver.path : beside_program(kDefaultDriver);
  a->menu_dump.clear();
  for (const tools::JoystickInfo& j : tools::list_joysticks()) {
    if (j.code != JOYERR_NOERROR) continue;
    const std::string name = tools::copy_name(driver, j.id);
    const std::string path = folder_of(driver) + name;
    const bool exists = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    const std::string product = j.product.empty() ? "" : " (" + j.product + ")";
    const std::string label =
        format("Joystick %s%u%s: ", j.id < 10 ? "&" : "", j.id, product.c_str()) +
        (exists ? "open " + name : "make " + name + " beside the driver and open it");
    const bool current = a->loaded() && j.id == a->joystick_id;
    AppendMenuA(m, MF_STRING | (current ? MF_CHECKED : 0), kMenuJoystick + j.id, label.c_str());
    a->menu_dump += "joystick menu: " + label + (current ? " (read now)" : "") + "\n";
  }
  if (a->menu_dump.empty()) {
    const char none[] = "No joystick answers winmm (identifiers 0 to 15)";
    AppendMenuA(m, MF_STRING | MF_GRAYED, kMenuNoJoystick, none);
    a->menu_dump = std::string("joystick menu: ") + none + "\n";
  }
  write_dump(a);
}

// Opens the copy of the driver that reads joystick id, made beside the
// driver first when it is not there.
void open_joystick(App* a, uint32_t id) {
  const std::string driver = a->loaded() ? a->driver.path : beside_program(kDefaultDriver);
  const std::string path = folder_of(driver) + tools::copy_name(driver, id);
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
      !CopyFileA(driver.c_str(), path.c_str(), TRUE)) {
    const DWORD error = GetLastError();
    a->texts.message = format("cannot make %s: ", path.c_str()) +
        (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT
             ? "the folder cannot be written; copy the driver there by hand or open a copy"
               " elsewhere (Ctrl+O)"
             : tools::format("the copy failed (error %lu)", error));
    InvalidateRect(a->window, nullptr, FALSE);
    refresh(a);
    return;
  }
  open(a, path);
}

// Shows the help, or the version in the About box.
void show_help(App* a) { MessageBoxA(a->window, help_text().c_str(), "joypanel help", MB_OK); }
void show_about(App* a) {
  MessageBoxA(a->window,
              format("joypanel %s\n\nA window over the channels of a driver of this interface.\n"
                     "Open driver: %s", JOYDRV_VERSION,
                     a->loaded() ? a->driver.path.c_str() : "none").c_str(),
              "About joypanel", MB_OK | MB_ICONINFORMATION);
}

HMENU make_menu(App* a) {
  const HMENU driver = CreatePopupMenu();
  AppendMenuA(driver, MF_STRING, kMenuOpen, "&Open driver...\tCtrl+O");
  AppendMenuA(driver, MF_STRING, kMenuSimulated,
              format("Use the &simulated joystick (%s)", kSimulatedDriver).c_str());
  AppendMenuA(driver, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(driver, MF_STRING, kMenuExit, "E&xit\tAlt+F4");
  a->joystick_menu = CreatePopupMenu();
  const HMENU help = CreatePopupMenu();
  AppendMenuA(help, MF_STRING, kMenuHelp, "&Keys and options");
  AppendMenuA(help, MF_STRING, kMenuAbout, "&About joypanel");
  const HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(driver), "&Driver");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(a->joystick_menu), "&Joystick");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
  return bar;
}

}  // namespace panel
