/*
 * Asks winmm about each joystick identifier, and turns driver file names into the joystick they
 * select and the copies to make. The winmm functions are looked up on first use and shared by the
 * queries; without joyGetPosEx the listing is empty. The naming half works on text alone: it
 * strips folder, extension and copy number, then builds the name for another identifier.
 */
#include "joysticks.h"

#include "core/joystick_choice.h"
#include "tool_support.h"

namespace tools {
namespace {

using GetPosEx = MMRESULT(WINAPI*)(UINT, JOYINFOEX*);
using GetDevCaps = MMRESULT(WINAPI*)(UINT_PTR, JOYCAPSA*, UINT);

// winmm's joystick queries, loaded once and kept: a driver loaded
// afterwards binds to this same winmm, so what it says is what the driver
// reads.
struct Winmm {
  GetPosEx get_pos;
  GetDevCaps get_caps;
};

const Winmm& winmm() {
  // The static runs its lookup once, even with several threads calling; a function not found stays
  // null for the rest of the run, so callers test each pointer.
  static const Winmm w = [] {
    const HMODULE m = LoadLibraryA("winmm.dll");
    Winmm found = {nullptr, nullptr};
    if (m != nullptr) {
      found.get_pos = export_function<GetPosEx>(m, "joyGetPosEx");
      found.get_caps = export_function<GetDevCaps>(m, "joyGetDevCapsA");
    }
    return found;
  }();
  return w;
}

// Returns the file name of a path, without its folder.
std::string file_name_of(const std::string& path) {
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Returns a driver's file name without ".dll" and without the "-N" of a
// copy, so that the copies of a copy are named after the driver.
std::string stem_of(const std::string& driver) {
  std::string stem = file_name_of(driver);
  if (stem.size() > 4 && _stricmp(stem.c_str() + stem.size() - 4, ".dll") == 0)
    stem.resize(stem.size() - 4);
  size_t digits = stem.size();
  while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9') --digits;
  // "joydrv32-1" is cut to "joydrv32", whose own 32 stays because no hyphen precedes it. digits >
  // 1 keeps a name such as "-3" from becoming empty.
  if (digits < stem.size() && digits > 1 && stem[digits - 1] == '-') stem.resize(digits - 1);
  return stem;
}

}  // namespace

MMRESULT ask_joystick(uint32_t id, bool* available) {
  const Winmm& w = winmm();
  *available = w.get_pos != nullptr;
  // winmm can give this code itself, so *available is what tells the two cases apart.
  if (w.get_pos == nullptr) return MMSYSERR_NODRIVER;
  JOYINFOEX info = {};
  // joyGetPosEx needs the structure's size set before the call.
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  return w.get_pos(id, &info);
}

std::vector<JoystickInfo> list_joysticks() {
  std::vector<JoystickInfo> list;
  bool available = false;
  for (uint32_t id = 0; id < joydrv::kJoystickIdCount; ++id) {
    JoystickInfo j = {id, ask_joystick(id, &available), false, "", 0, 0};
    // The function is missing for every identifier alike, so the first pass settles it.
    if (!available) return {};
    JOYCAPSA caps = {};
    if (winmm().get_caps != nullptr &&
        winmm().get_caps(id, &caps, sizeof caps) == JOYERR_NOERROR) {
      j.has_caps = true;
      caps.szPname[sizeof caps.szPname - 1] = '\0';
      j.product = caps.szPname;
      j.axes = caps.wNumAxes;
      j.buttons = caps.wNumButtons;
    }
    // Silent joysticks are kept too, so an entry's index equals its identifier.
    list.push_back(j);
  }
  return list;
}

std::string id_list(const std::vector<uint32_t>& ids) {
  std::string text;
  for (size_t i = 0; i < ids.size(); ++i)
    text += format("%s%u", i == 0 ? "" : i + 1 == ids.size() ? " and " : ", ", ids[i]);
  return text;
}

const char* winmm_words(MMRESULT code) {
  switch (code) {
    case JOYERR_NOERROR: return "answers";
    case JOYERR_PARMS: return "no such joystick";
    case JOYERR_UNPLUGGED: return "unplugged";
    case MMSYSERR_NODRIVER: return "no joystick driver";
    default: return "not answering";
  }
}

uint32_t joystick_read_by(const std::string& path, std::string* words) {
  const joydrv::JoystickChoice choice = joydrv::joystick_of_file_name(path.c_str(), path.size());
  if (choice.name == joydrv::JoystickName::not_an_id) {
    // The number the name ends in, as the user wrote it.
    std::string stem = file_name_of(path);
    if (stem.size() > 4 && _stricmp(stem.c_str() + stem.size() - 4, ".dll") == 0)
      stem.resize(stem.size() - 4);
    // Without a hyphen, npos + 1 wraps to 0 and the whole stem is taken; "joydrv32-16" gives "16".
    const std::string number = stem.substr(stem.find_last_of('-') + 1);
    *words = format("joystick 0 (the name ends in -%s, which is no winmm joystick: copies end in "
                    "-0 to -15)", number.c_str());
  } else {
    *words = format("joystick %u", choice.id);
  }
  return choice.id;
}

std::string copy_name(const std::string& driver, uint32_t id) {
  // From "joydrv32-1.dll", id 4 gives "joydrv32-4.dll", not "joydrv32-1-4.dll".
  return id == 0 ? stem_of(driver) + ".dll" : format("%s-%u.dll", stem_of(driver).c_str(), id);
}

std::string copy_command_cmd(const std::string& driver, uint32_t id) {
  if (id == 0) return "";
  // The source is the unnumbered name, even when the driver passed in is itself a numbered copy.
  return "copy " + copy_name(driver, 0) + " " + copy_name(driver, id);
}

std::string copy_command_unix(const std::string& driver, uint32_t id) {
  if (id == 0) return "";
  return "cp " + copy_name(driver, 0) + " " + copy_name(driver, id);
}

}  // namespace tools
