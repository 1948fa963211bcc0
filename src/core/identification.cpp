// The driver's title and detail texts, as its joystick source names them.
#include "core/channels.h"
#include "core/joystick_source.h"

using namespace joydrv;

// Returns the driver's title.
const char* titre() { return kJoystickSource.title; }

// Returns the driver's detail text.
const char* detail() { return kJoystickSource.detail; }

// Returns the title; the integer argument is ignored.
const char* titreparam(int32_t) { return kJoystickSource.title; }

// Returns the detail text; the integer argument is ignored.
const char* detailparam(int32_t) { return kJoystickSource.detail; }

// Returns the title; the double argument is ignored and never loaded.
const char* titreparamdouble(double) { return kJoystickSource.title; }

// Returns the detail text; the double argument is ignored and never loaded.
const char* detailparamdouble(double) { return kJoystickSource.detail; }
