/*
 * Turns winmm's answers about joysticks into text: notes that explain a snapshot, and a printed
 * listing of ids. ask_machine gathers the answers into a Machine, which no_reading and notes_for
 * then interpret without asking winmm again. Both test first, by title, for a simulated driver, so
 * that a missing joystick does not count against it. print_list stands apart: it takes just the
 * driver's file name and makes its own survey.
 */
#include "joystick_notes.h"

#include <cstdio>

#include "joysticks.h"
#include "tool_support.h"

namespace joymon {
namespace {

using tools::ask_winmm;
using tools::format;
using tools::id_list;
using tools::is_simulated;
using tools::kAnalogCount;
using tools::kButtonCount;
using tools::Snapshot;
using tools::winmm_words;

const char kSimulatedNote[] =
    "simulated joystick: no hardware, the readings are computed from the clock";
using tools::kSimulatedDriver;

// Tells whether every input reads 0, as the driver reads them when no
// joystick answers; a joystick at rest reads its axes near the middle and
// its hat centred.
bool all_inputs_zero(const Snapshot& s) {
  // The doubles are compared exactly: one input that differs from 0, however little, settles the
  // answer.
  for (int32_t ch = 0; ch < kAnalogCount; ++ch)
    if (s.ea[ch] != 0 || s.ead[ch] != 0.0) return false;
  for (int32_t ch = 0; ch < kButtonCount; ++ch)
    if (s.eb[ch] != 0) return false;
  return true;
}

// Returns how to name the simulated driver to joymon from the current
// folder: its bare name when it lies there, else its full path beside the
// driver shown, else beside joymon.
std::string simulated_argument(const Driver& d) {
  const auto exists = [](const std::string& p) {
    return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
  };
  if (exists(kSimulatedDriver)) return kSimulatedDriver;
  // Keeps the path up to and including its last separator. Without a separator, find_last_of gives
  // npos, npos + 1 wraps to 0, and the folder part is empty.
  const std::string beside = d.path.substr(0, d.path.find_last_of("\\/") + 1) + kSimulatedDriver;
  // The last choice is returned without a check, so the note has a name to show in every case.
  return exists(beside) ? beside : tools::beside_program(kSimulatedDriver);
}

}  // namespace

Machine ask_machine(uint32_t id) {
  Machine m = {ask_winmm(id), {}};
  // The other ids are surveyed only when winmm exists and this id fails. An empty list therefore
  // also results when the joystick answers or winmm is absent, and means "none answers" only where
  // no_reading holds.
  if (m.own.available && m.own.code != JOYERR_NOERROR)
    for (const tools::JoystickInfo& j : tools::list_joysticks())
      if (j.code == JOYERR_NOERROR && j.id != id) m.others.push_back(j.id);
  return m;
}

uint32_t joystick_of(const Driver& d, std::string* words) {
  const uint32_t id = tools::joystick_read_by(d.path, words);
  // The prefix goes before the words joystick_read_by has just stored, so this must come after
  // that call.
  if (is_simulated(d.title())) *words = "simulated " + *words;
  return id;
}

bool no_reading(const Driver& d, const Machine& m) {
  return !is_simulated(d.title()) && m.own.available && m.own.code != JOYERR_NOERROR;
}

std::vector<std::string> notes_for(const Driver& d, const Snapshot& s, uint32_t id,
                                   const Machine& m) {
  std::vector<std::string> notes;
  // At most one branch applies, and a driver whose joystick answers gets no notes.
  if (is_simulated(d.title())) {
    notes.push_back(kSimulatedNote);
  } else if (no_reading(d, m)) {
    notes.push_back(format("no reading: joystick %u does not answer winmm (%s, code %u)", id,
                           winmm_words(m.own.code), m.own.code));
    // With others {2} the text says "joystick" and "answers"; with {1, 3} it says "joysticks" and
    // "answer".
    if (m.others.empty())
      notes.push_back(format("no joystick answers winmm (ids 0-15): joymon %s simulates one",
                             simulated_argument(d).c_str()));
    else
      notes.push_back(format("joystick%s %s answer%s: joymon --list names the copy that reads each",
                             m.others.size() > 1 ? "s" : "", id_list(m.others).c_str(),
                             m.others.size() > 1 ? "" : "s"));
  } else if (!m.own.available && all_inputs_zero(s)) {
    notes.push_back("every reading is 0: this system has no winmm joystick functions");
  }
  return notes;
}

int print_list(const std::string& driver) {
  const std::vector<tools::JoystickInfo> list = tools::list_joysticks();
  if (list.empty()) {
    std::printf("joymon: no joystick functions on this system\n");
    return 1;
  }
  std::printf("winmm joysticks 0 to 15, and the copy of %s that reads each:\n",
              tools::copy_name(driver, 0).c_str());
  // The headings line up with the row format below, whose widths are 2, 28, 4, 7 and 15; change
  // both together.
  std::printf("id  answers                      axes buttons  read by         product\n");
  std::vector<uint32_t> answering;
  for (const tools::JoystickInfo& j : list) {
    const std::string answers = j.code == JOYERR_NOERROR
        ? std::string("yes") : format("no: %s (%u)", winmm_words(j.code), j.code);
    const std::string axes = j.has_caps ? format("%u", j.axes) : "-";
    const std::string buttons = j.has_caps ? format("%u", j.buttons) : "-";
    // An empty product leaves blanks at the end, trimmed below. The id's digits stop that loop
    // before the line runs empty.
    std::string line = format("%2u  %-28s %4s %7s  %-15s %s", j.id, answers.c_str(), axes.c_str(),
                              buttons.c_str(), tools::copy_name(driver, j.id).c_str(),
                              j.product.c_str());
    while (line.back() == ' ') line.pop_back();
    std::printf("%s\n", line.c_str());
    if (j.code == JOYERR_NOERROR && j.id != 0) answering.push_back(j.id);
  }
  // The driver under its own name reads joystick 0; any other needs a copy.
  const std::string folder = tools::full_path(driver);
  const bool example = answering.empty();
  // Gives the loop at the end an id to show, so at least one pair of commands is printed.
  if (example) answering.push_back(1);
  std::printf("\nA copy named NAME-N.dll reads joystick N; make it in the driver's folder%s,\n%s\n",
              example ? " (for example for joystick 1, since none answers)" : "",
              folder.substr(0, folder.find_last_of("\\/") + 1).c_str());
  for (uint32_t id : answering)
    std::printf("  joystick %u, Windows cmd:        %s\n  joystick %u, Unix shell (Wine):  %s\n", id,
                tools::copy_command_cmd(driver, id).c_str(), id,
                tools::copy_command_unix(driver, id).c_str());
  return 0;
}

}  // namespace joymon
