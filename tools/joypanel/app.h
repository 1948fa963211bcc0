// The panel's window as its units share it: the ids of its controls and
// menu items, what the window owns (App), and the calls its units make
// into each other: the window (window.cpp), its refresh (refresh.cpp),
// opening a driver (open.cpp), writing the outputs (outputs.cpp), the dump
// (dump.cpp) and the menus (menus.cpp).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "panel_driver.h"
#include "view.h"

namespace panel {

constexpr UINT kRefreshMs = 33;
constexpr int kProbeEvery = 30;  // refreshes between two asks of winmm
constexpr int kRelayId = 100;
constexpr int kOutputEditId = 200;
constexpr int kOutputSpinId = 201;
constexpr int kSimulatedId = 300;
constexpr int kMenuOpen = 1001;
constexpr int kMenuSimulated = 1002;
constexpr int kMenuExit = 1003;
constexpr int kMenuHelp = 1004;
constexpr int kMenuAbout = 1005;
constexpr int kMenuNoJoystick = 1006;
constexpr int kMenuJoystick = 1100;  // + the joystick's identifier, 0 to 15
constexpr double kOutputStep = 1.0;
const char kWindowClass[] = "joypanel";

using tools::kDefaultDriver;
using tools::kSimulatedDriver;

// Everything the window owns, kept in its user data.
struct App {
  HWND window = nullptr;
  HWND relay[kRelayCount] = {};
  HWND output_edit = nullptr, output_spin = nullptr, simulated = nullptr;
  HWND focus = nullptr;  // the control to give the focus back to
  HFONT font = nullptr, bold = nullptr;
  HBITMAP buffer = nullptr;
  SIZE buffer_size = {};
  Driver driver;  // no module until a driver is open
  Snapshot snapshot = {};
  uint32_t joystick_id = 0;  // the winmm joystick the driver reads
  bool joystick = true;      // and whether it answers
  std::string others;        // when not, the others that answer: "1 and 4"
  HMENU joystick_menu = nullptr;
  std::string menu_dump;     // the Joystick menu's items as last built
  int ticks_to_probe = 0;
  Texts texts;
  Layout layout = {};
  std::string dump_path, last_dump;
  DWORD rate_since = 0;
  int rate_ticks = 0;
  double rate = 0;

  bool loaded() const { return driver.module != nullptr; }
  // The driver reads a joystick that does not answer: no reading.
  bool no_reading() const { return loaded() && !joystick && !tools::is_simulated(driver.title()); }
};

// Handles the messages of the panel's window.
LRESULT CALLBACK window_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

// Reads the driver, updates texts and controls, and repaints what changed.
void refresh(App* a);

// Returns the folder of a path, with its final backslash.
std::string folder_of(const std::string& path);

// Opens the driver at path in place of the one in use; a DLL that does not
// load or is not of this interface is refused in words and the driver in
// use stays.
void open(App* a, const std::string& path);

// Asks for a driver with the system's file dialog and opens it.
void open_from_dialog(App* a);

// Opens the simulated driver: beside the driver in use, else beside the panel.
void open_simulated(App* a);

// Opens the first file dropped on the window.
void open_dropped(App* a, HGLOBAL drop);

// Switches a relay and shows what the driver reads back.
void toggle_relay(App* a, int ch);

// Steps the analog output's double memory by a number of steps from what
// it reads back.
void step_output(App* a, int steps);

// Steps the integer memory of the analog output (sa) from what crsa reads.
void step_output_int(App* a, int steps);

// Writes the number typed in the analog output's box as the driver reads
// it, or says why the text is not a number.
void apply_typed_output(App* a);

// Returns the text of a control.
std::string control_text(HWND control);

// Returns the relay whose toggle has the focus, or -1.
int focused_relay(const App* a);

// Writes what the window shows to the dump file when it changed.
void write_dump(App* a);

// The keys, the options and how the panel chooses its driver, for --help
// and the Help menu.
std::string help_text();

// Makes the menu bar: Driver, Joystick (filled each time it opens) and Help.
HMENU make_menu(App* a);

// Lists the joysticks that answer in the Joystick menu.
void fill_joystick_menu(App* a);

// Opens the copy of the driver that reads joystick id, made beside the
// driver first when it is not there.
void open_joystick(App* a, uint32_t id);

// Returns the other joysticks that answer winmm, as "Joystick 1 answers"
// or "Joysticks 1 and 4 answer", or "" when none does.
std::string other_joysticks(uint32_t id);

// Shows the help, or the version in the About box.
void show_help(App* a);
void show_about(App* a);

}  // namespace panel
