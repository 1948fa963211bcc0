#include "console.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace joymon {
namespace {

// Set by the console's control handler, which runs on a thread of its own
// and takes no context.
std::atomic<bool> g_interrupted{false};

// Notes Ctrl+C and Ctrl+Break for the live loop, which ends with 130.
BOOL WINAPI on_console_control(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  g_interrupted = true;
  return TRUE;
}

// The request "report the text area's size" and how often it is repeated;
// a terminal that has not answered within kGiveUpMs is not asked again.
const char kSizeRequest[] = "\x1b[18t";
constexpr DWORD kAskEveryMs = 250;
constexpr DWORD kFirstAskMs = 100;
constexpr DWORD kGiveUpMs = 3000;

// Tells whether the program runs under Wine.
bool under_wine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Returns the console colours of a tone, on the console's background.
WORD attributes_of(const LiveConsole& c, Tone tone) {
  const WORD background = c.attributes & 0xF0;
  switch (tone) {
    case Tone::Normal: return c.attributes;
    case Tone::Heading: return c.attributes | FOREGROUND_INTENSITY;
    case Tone::Lit: return FOREGROUND_GREEN | FOREGROUND_INTENSITY | background;
    case Tone::Warn:
      return FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY | background;
  }
  return c.attributes;
}

// Blanks a rectangle of the screen buffer.
void clear_cells(const LiveConsole& c, SHORT row, size_t rows, size_t width) {
  DWORD written;
  for (size_t r = 0; r < rows; ++r) {
    const COORD at = {0, static_cast<SHORT>(row + r)};
    FillConsoleOutputCharacterA(c.out, ' ', static_cast<DWORD>(width), at, &written);
    FillConsoleOutputAttribute(c.out, c.attributes, static_cast<DWORD>(width), at, &written);
  }
}

// Sends the size request to the terminal through the console, on the row
// below the frame, which the terminal leaves blank: a Wine console passes
// the escape character through, and the next cell written at the start of
// that row puts the cursor back where the terminal has it.
void ask_terminal_size(LiveConsole* c) {
  const DWORD now = GetTickCount();
  if (!c->ask_terminal || now - c->asked_at < kAskEveryMs) return;
  if (!c->answered && now - c->started_at > kGiveUpMs) {
    c->ask_terminal = false;
    clear_cells(*c, static_cast<SHORT>(c->top + c->rows), 1, sizeof kSizeRequest);
    return;
  }
  c->asked_at = now;
  DWORD written;
  const COORD at = {0, static_cast<SHORT>(c->top + c->rows)};
  WriteConsoleOutputCharacterA(c->out, kSizeRequest, sizeof kSizeRequest - 1, at, &written);
}

// Takes a complete reply "8;A;Bt": height then width, as terminals answer,
// or width then height, as some do. A reply that matches the size the
// console had at start tells the order; until one does, the larger number
// is taken for the width.
void take_reply(LiveConsole* c) {
  unsigned kind = 0, a = 0, b = 0;
  c->reply.push_back('\0');
  if (std::sscanf(c->reply.data(), "%u;%u;%u", &kind, &a, &b) != 3 || kind != 8 || a == 0 ||
      b == 0)
    return;
  if (!c->order_known) {
    const unsigned w = static_cast<unsigned>(c->start_size.X);
    const unsigned h = static_cast<unsigned>(c->start_size.Y);
    c->order_known = w != h && ((a == w && b == h) || (a == h && b == w));
    c->width_first = c->order_known ? a == w : a > b;
  }
  c->terminal_width = c->width_first ? a : b;
  c->terminal_height = c->width_first ? b : a;
  c->answered = true;
}

// Turns one key record into what it asks for; returns false for records
// that ask nothing, as a key released or part of a terminal's reply.
//
// A Wine console turns the terminal's bytes into keys: a lone Esc comes as
// VK_ESCAPE; Esc with the next byte read at once, as Alt with that
// character; an escape sequence it does not know, as Alt+[ followed by its
// characters, which is how the reply to the size request arrives.
bool decode(LiveConsole* c, const KEY_EVENT_RECORD& k, Key* key) {
  if (!k.bKeyDown) return false;
  const char ch = k.uChar.AsciiChar;
  // Left Alt alone, as Wine's console gives it; AltGr (right Alt with Ctrl)
  // types characters.
  const bool alt = (k.dwControlKeyState & LEFT_ALT_PRESSED) != 0 &&
                   (k.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) == 0;
  if (c->in_reply) {
    if (ch == 0) return false;
    if ((ch >= '0' && ch <= '9') || ch == ';') {
      c->reply.push_back(ch);
      return false;
    }
    c->in_reply = false;
    if (ch == 't') take_reply(c);
    return false;  // the rest of a sequence it does not know is dropped
  }
  if (alt && (ch == '[' || ch == 'O')) {
    c->in_reply = true;
    c->reply.clear();
    return false;
  }
  if (k.wVirtualKeyCode == VK_ESCAPE || (alt && ch != 0))  // Alt: Esc, then a key
    *key = {KeyKind::Quit, 0};
  else if (k.wVirtualKeyCode == VK_UP)
    *key = {KeyKind::Char, '+'};
  else if (k.wVirtualKeyCode == VK_DOWN)
    *key = {KeyKind::Char, '-'};
  else if (ch == 3)
    *key = {KeyKind::Interrupt, 0};
  else if (ch != 0)
    *key = {KeyKind::Char, ch};
  else
    return false;
  return true;
}

}  // namespace

void begin_live(LiveConsole* c, HANDLE out, HANDLE in) {
  *c = LiveConsole{};
  c->out = out;
  c->in = in;
  CONSOLE_SCREEN_BUFFER_INFO info;
  GetConsoleScreenBufferInfo(out, &info);
  c->attributes = info.wAttributes;
  c->start_size = {static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                   static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
  c->top = info.srWindow.Top;
  GetConsoleCursorInfo(out, &c->cursor);
  CONSOLE_CURSOR_INFO hidden = c->cursor;
  hidden.bVisible = FALSE;
  SetConsoleCursorInfo(out, &hidden);
  c->has_input = in != INVALID_HANDLE_VALUE && in != nullptr && GetConsoleMode(in, &c->in_mode);
  // Keys arrive one by one, unechoed. Ctrl+C comes as a key on Windows and
  // as a control event under Wine, whose terminal raises it itself.
  if (c->has_input) SetConsoleMode(in, 0);
  g_interrupted = false;
  SetConsoleCtrlHandler(on_console_control, TRUE);
  c->ask_terminal = c->has_input && under_wine();
  c->started_at = GetTickCount();
  // Asking for the number of keys starts Wine's console reading the
  // terminal, unechoed; the first request goes out a moment later, so that
  // its reply is not echoed, and soon, before the user resizes.
  DWORD pending;
  if (c->has_input) GetNumberOfConsoleInputEvents(in, &pending);
  c->asked_at = c->started_at - (kAskEveryMs - kFirstAskMs);
}

Size live_size(LiveConsole* c) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(c->out, &info)) return {80, 25};
  c->top = info.srWindow.Top;
  size_t width = static_cast<size_t>(info.srWindow.Right - info.srWindow.Left + 1);
  size_t height = static_cast<size_t>(info.srWindow.Bottom - info.srWindow.Top + 1);
  if (c->answered) {
    width = std::min(width, c->terminal_width);
    height = std::min(height, c->terminal_height);
  }
  return {width, height};
}

void draw_frame(LiveConsole* c, const std::vector<ScreenLine>& lines, Size size) {
  const SHORT width = static_cast<SHORT>(size.width);
  if (size.width != c->width || size.height != c->height) {
    // Only the rows the terminal has: a row below its bottom would scroll it.
    clear_cells(*c, c->top, size.height, size.width);
    c->width = size.width;
    c->height = size.height;
  } else if (lines.size() < c->rows) {
    // The rows the last frame had, and the size request below them.
    const size_t end = std::min(c->rows + 1, size.height);
    clear_cells(*c, static_cast<SHORT>(c->top + lines.size()), end - lines.size(), size.width);
  }
  std::vector<CHAR_INFO> cells(size.width * lines.size());
  for (size_t row = 0; row < lines.size(); ++row) {
    const ScreenLine& line = lines[row];
    for (size_t col = 0; col < size.width; ++col) {
      CHAR_INFO& cell = cells[row * size.width + col];
      cell.Char.AsciiChar = col < line.text.size() ? line.text[col] : ' ';
      Tone tone = line.tone;
      for (const Span& sp : line.spans)
        if (col >= sp.from && col < sp.from + sp.length) tone = sp.tone;
      cell.Attributes = attributes_of(*c, tone);
    }
  }
  if (!lines.empty()) {
    const COORD dims = {width, static_cast<SHORT>(lines.size())};
    SMALL_RECT region = {0, c->top, static_cast<SHORT>(width - 1),
                         static_cast<SHORT>(c->top + lines.size() - 1)};
    WriteConsoleOutputA(c->out, cells.data(), dims, COORD{0, 0}, &region);
  }
  c->rows = lines.size();
  ask_terminal_size(c);
}

std::vector<Key> read_keys(LiveConsole* c, DWORD wait_ms) {
  std::vector<Key> keys;
  // Wine's console takes keys from its terminal only while someone waits
  // on the input handle, so the wait is on that handle, not a sleep.
  if (c->has_input)
    WaitForSingleObject(c->in, wait_ms);
  else
    Sleep(wait_ms);
  DWORD pending = 0;
  while (c->has_input && GetNumberOfConsoleInputEvents(c->in, &pending) && pending > 0) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputA(c->in, &record, 1, &got) || got == 0) break;
    Key key;
    if (record.EventType == KEY_EVENT && decode(c, record.Event.KeyEvent, &key))
      keys.push_back(key);
  }
  if (g_interrupted.exchange(false)) keys.push_back({KeyKind::Interrupt, 0});
  return keys;
}

void end_live(LiveConsole* c) {
  // The row below the frame may hold the last size request.
  const SHORT row = static_cast<SHORT>(c->top + c->rows);
  clear_cells(*c, row, 1, c->width);
  if (c->has_input) SetConsoleMode(c->in, c->in_mode);
  SetConsoleCursorInfo(c->out, &c->cursor);
  SetConsoleCursorPosition(c->out, COORD{0, row});
}

}  // namespace joymon
