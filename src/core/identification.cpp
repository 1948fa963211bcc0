// The driver's title and detail texts.
#include "core/channels.h"
#include "core/identification_texts.h"

namespace {

const char kTitle[] = JOYDRV_TITLE_TEXT;
const char kDetail[] = JOYDRV_DETAIL_TEXT;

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
