// The Windows joystick source: the multimedia joystick functions of winmm.
//
// The texts come first, on their own: the version resource of the driver
// reads them from this file too.
#define JOYDRV_TITLE_TEXT "Tarvik=joystick"
#define JOYDRV_DETAIL_TEXT \
  "pilote 32 bits pour Tarvik=joystick=gameport=manettes de jeu, par Vardoleau, 1er mars 2014"

#ifndef RC_INVOKED
#include <windows.h>
#include <mmsystem.h>

#include "core/joystick_source.h"

namespace joydrv {
namespace {

static_assert(sizeof(JOYINFOEX) == 52, "extended record is 52 bytes");
static_assert(sizeof(JOYINFO) == 16, "basic record is 16 bytes");

// Makes one extended query for every axis, the hat and the buttons. The
// record starts all zero, so a failed query reads as 0 on every call.
void winmm_read_axes(AxesReading* reading) {
  // Field by field: GCC zeroes a whole record with a string store, whose
  // start-up costs more than the thirteen plain stores.
  JOYINFOEX record;
  record.dwSize = sizeof record;
  record.dwFlags = JOY_RETURNALL;
  record.dwXpos = record.dwYpos = record.dwZpos = 0;
  record.dwRpos = record.dwUpos = record.dwVpos = 0;
  record.dwButtons = record.dwButtonNumber = record.dwPOV = 0;
  record.dwReserved1 = record.dwReserved2 = 0;
  joyGetPosEx(JOYSTICKID1, &record);
  reading->analog[0] = record.dwXpos;
  reading->analog[1] = record.dwYpos;
  reading->analog[2] = record.dwZpos;
  reading->analog[3] = record.dwRpos;
  reading->analog[4] = record.dwUpos;
  reading->analog[5] = record.dwVpos;
  reading->analog[6] = record.dwPOV;
}

// Makes one basic query and returns its button word, 0 if it failed.
uint32_t winmm_read_buttons() {
  JOYINFO record = {};
  joyGetPos(JOYSTICKID1, &record);
  return record.wButtons;
}

}  // namespace

const JoystickSource kJoystickSource = {winmm_read_axes, winmm_read_buttons,
                                        JOYDRV_TITLE_TEXT, JOYDRV_DETAIL_TEXT};

}  // namespace joydrv
#endif
