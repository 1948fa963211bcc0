// joymon's live screen on a console: the room it has, whole frames drawn
// in place, the keys read one by one, and the console left as it was with
// the cursor on a fresh line below the last frame.
//
// Under Wine, a console in a Unix terminal keeps the size the terminal had
// at start; the terminal itself is asked for its size instead, by a
// request whose reply arrives among the keys.
#pragma once

#include <windows.h>

#include <vector>

#include "layout.h"

namespace joymon {

// What a key pressed on the console asks for.
enum class KeyKind : uint8_t { Char, Quit, Interrupt };
struct Key {
  KeyKind kind;
  char ch;  // for Char
};

struct LiveConsole {
  HANDLE out, in;
  bool has_input;
  DWORD in_mode;
  CONSOLE_CURSOR_INFO cursor;
  WORD attributes;  // the console's colours at start
  COORD start_size;  // the window's size at start
  // The terminal under a Wine console: its size once it has answered, and
  // whether its reply gives the width first.
  bool ask_terminal;
  DWORD asked_at, started_at;
  bool answered, width_first, order_known;
  size_t terminal_width, terminal_height;
  // Part of a reply read so far.
  bool in_reply;
  std::vector<char> reply;
  // The last frame: its size, where it starts and how many rows it took.
  size_t width, height;
  SHORT top;
  size_t rows;
};

// Takes the console over for the live table: hides the cursor, reads keys
// one by one unechoed, catches Ctrl+C.
void begin_live(LiveConsole* c, HANDLE out, HANDLE in);

// Returns the room the table has: the console window, or the terminal under
// it when that is smaller.
Size live_size(LiveConsole* c);

// Draws a frame at the top of the window in one write, every row padded to
// the width; clears the window first when its size changed.
void draw_frame(LiveConsole* c, const std::vector<ScreenLine>& lines, Size size);

// Reads the keys pressed since the last call, waiting up to wait_ms for the
// first; Ctrl+C, caught or read as a key, comes as Interrupt.
std::vector<Key> read_keys(LiveConsole* c, DWORD wait_ms);

// Gives the console back: restores the cursor and the input mode and puts
// the cursor on the row below the last frame.
void end_live(LiveConsole* c);

}  // namespace joymon
