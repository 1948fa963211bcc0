// The Windows joystick source: the multimedia joystick functions of winmm.
//
// The texts come first, on their own: the version resource of the driver
// reads them from this file too. JOYDRV_ABI_BITS_TEXT, "32" or "64", comes
// from the build. A copy that reads the joystick its name gives has the
// numbered texts, '#' being that joystick's number.
#define JOYDRV_TITLE_TEXT "Tarvik=joystick"
#define JOYDRV_DETAIL_TEXT                                                          \
  "pilote " JOYDRV_ABI_BITS_TEXT " bits pour Tarvik=joystick=gameport=manettes de " \
  "jeu, par Vardoleau, 1er mars 2014"
#define JOYDRV_NUMBERED_TITLE_TEXT "Tarvik=joystick #"
#define JOYDRV_NUMBERED_DETAIL_TEXT                                                 \
  "pilote " JOYDRV_ABI_BITS_TEXT " bits pour Tarvik=joystick=gameport=manettes de " \
  "jeu, joystick winmm #, par Vardoleau, 1er mars 2014"

#ifndef RC_INVOKED
// The joystick functions declared without dllimport, so that each read
// calls the import library's jump stub rather than through the import
// address table: against Wine's winmm the stub's direct call and indirect
// jump measured about 3 % (0.7 ns) faster on 64 bits, and the same on 32.
#define _WINMM_
#include <windows.h>
#include <mmsystem.h>

#include "core/joystick_source.h"
#include "exports/read_exports.h"

namespace joydrv {
namespace {

static_assert(sizeof(JOYINFOEX) == 52, "extended record is 52 bytes");
static_assert(sizeof(JOYINFO) == 16, "basic record is 16 bytes");

// The field of the extended record each analog channel reads, in channel
// order: the axes X Y Z R U V, then the hat.
constexpr DWORD JOYINFOEX::* const kAnalogFields[] = {
    &JOYINFOEX::dwXpos, &JOYINFOEX::dwYpos, &JOYINFOEX::dwZpos, &JOYINFOEX::dwRpos,
    &JOYINFOEX::dwUpos, &JOYINFOEX::dwVpos, &JOYINFOEX::dwPOV};
static_assert(sizeof kAnalogFields / sizeof kAnalogFields[0] ==
                  channel_count(ChannelKind::AnalogIn), "one field per analog input");

}  // namespace

// Makes one extended query of the joystick for every axis, the hat and the
// buttons, and returns the field of the channel. The record starts all
// zero, so a failed query reads as 0 on every call.
inline uint32_t source_read_analog(uint32_t joystick, uint32_t channel) {
  // Field by field: GCC zeroes a whole record with a string store, whose
  // start-up costs more than the thirteen plain stores.
  JOYINFOEX record;
  record.dwSize = sizeof record;
  record.dwFlags = JOY_RETURNALL;
  record.dwXpos = record.dwYpos = record.dwZpos = 0;
  record.dwRpos = record.dwUpos = record.dwVpos = 0;
  record.dwButtons = record.dwButtonNumber = record.dwPOV = 0;
  record.dwReserved1 = record.dwReserved2 = 0;
  joyGetPosEx(joystick, &record);
  return channel < channel_count(ChannelKind::AnalogIn) ? record.*kAnalogFields[channel] : 0;
}

// Makes one basic query of the joystick and returns its button word, 0 if
// it failed.
inline uint32_t source_read_buttons(uint32_t joystick) {
  JOYINFO record = {};
  joyGetPos(joystick, &record);
  return record.wButtons;
}

const JoystickSource kJoystickSource = {JOYDRV_TITLE_TEXT, JOYDRV_DETAIL_TEXT,
                                        JOYDRV_NUMBERED_TITLE_TEXT, JOYDRV_NUMBERED_DETAIL_TEXT};

}  // namespace joydrv

JOYDRV_READ_EXPORTS()
#endif
