// The Windows joystick source: the multimedia joystick functions of winmm.
#include <windows.h>
#include <mmsystem.h>

#include "core/joystick_source.h"

namespace joydrv {
namespace {

static_assert(sizeof(JOYINFOEX) == sizeof(JoyRecordEx), "record layout");
static_assert(sizeof(JOYINFO) == sizeof(JoyRecord), "record layout");

uint32_t winmm_query_extended(JoyRecordEx* record) {
  return joyGetPosEx(JOYSTICKID1, reinterpret_cast<JOYINFOEX*>(record));
}

uint32_t winmm_query_basic(JoyRecord* record) {
  return joyGetPos(JOYSTICKID1, reinterpret_cast<JOYINFO*>(record));
}

}  // namespace

const JoystickSource kJoystickSource = {winmm_query_extended,
                                        winmm_query_basic};

}  // namespace joydrv
