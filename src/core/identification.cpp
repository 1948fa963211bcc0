// The driver's title and detail texts.
#include "core/channels.h"

namespace {

#if defined(JOYDRV_SIMULATED)
const char kTitle[] = "Tarvik=joystick (simule)";
const char kDetail[] =
    "pilote 32 bits pour Tarvik=joystick, joystick simule sans materiel, "
    "par Vardoleau, 1er mars 2014";
#else
const char kTitle[] = "Tarvik=joystick";
const char kDetail[] =
    "pilote 32 bits pour Tarvik=joystick=gameport=manettes de jeu, "
    "par Vardoleau, 1er mars 2014";
#endif

}  // namespace

// Returns the driver's title.
const char* titre() { return kTitle; }

// Returns the driver's detail text.
const char* detail() { return kDetail; }

// Returns the title; the integer argument is ignored.
const char* titreparam(int32_t) { return kTitle; }

// Returns the detail text; the integer argument is ignored.
const char* detailparam(int32_t) { return kDetail; }

// Returns the title; the double argument is ignored and never loaded.
const char* titreparamdouble(double) { return kTitle; }

// Returns the detail text; the double argument is ignored and never loaded.
const char* detailparamdouble(double) { return kDetail; }
