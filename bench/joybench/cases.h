// The cases of joybench: what is measured against what, in which table of
// the report and with which target, as one static table.
#pragma once

#include <cstdint>

#include "loops.h"
#include "modules.h"

namespace bench {

// The module whose function a loop is given.
enum class From : uint8_t { Program, Driver, Joystick, Runtime, Floor };

// One side of a comparison: its loop and the function it calls.
struct Side {
  const char* label;
  Loop loop;
  From from;
  const char* symbol;  // the function's name in that module
};

// Returns the side that times the driver's export at index I.
template <int I>
constexpr Side form() {
  return {kExports[I].name, form_loop<I>, From::Driver, kExports[I].name};
}

// Returns the side that times the floor's reader of the export at index I,
// which has the export's name, type and convention.
template <int I>
constexpr Side floor_of() {
  return {kExports[I].name, form_loop<I>, From::Floor, kExports[I].name};
}

// The floor's ead with the planted delay, and the floor's ead, each timed
// by the loop that stores every result and by the one that sums them.
inline constexpr Side kPlanted = {"ead with the planted delay", form_loop<row("ead")>, From::Floor,
                                  "eadplanted"};
inline constexpr Side kUnplanted = {"ead", form_loop<row("ead")>, From::Floor, "ead"};
inline constexpr Side kPlantedSummed = {"the same, results summed", summing_loop<row("ead")>,
                                        From::Floor, "eadplanted"};
inline constexpr Side kUnplantedSummed = {"ead, results summed", summing_loop<row("ead")>,
                                          From::Floor, "ead"};
inline constexpr Side kBusy = {"the delay alone", form_loop<row("ea")>, From::Floor, "floorbusy"};

inline constexpr Side kFieldShift = {"joyGetPosEx, field >> 8",
                                     direct_call<JOYINFOEX, uint32_t, field_shifted>,
                                     From::Joystick, "joyGetPosEx"};
inline constexpr Side kFieldScaled = {"joyGetPosEx, field / 256.0",
                                      direct_call<JOYINFOEX, double, field_scaled>, From::Joystick,
                                      "joyGetPosEx"};
inline constexpr Side kButtonBit = {"joyGetPos, button bit",
                                    direct_call<JOYINFO, uint32_t, button_bit>, From::Joystick,
                                    "joyGetPos"};
inline constexpr Side kButtonDouble = {"joyGetPos, button bit as double",
                                       direct_call<JOYINFO, double, button_double>, From::Joystick,
                                       "joyGetPos"};
inline constexpr Side kTextByHand = {"text read, eadouble, text written", text_by_hand,
                                     From::Driver, "eadouble"};
inline constexpr Side kWriteNumber = {"CHAINEDENOMBRE", write_number, From::Program, nullptr};
inline constexpr Side kSnprintf = {"_snprintf %.14E", runtime_snprintf, From::Runtime, "_snprintf"};
inline constexpr Side kReadNumber = {"NOMBREDECHAINE", read_number, From::Program, nullptr};
inline constexpr Side kStrtod = {"strtod", runtime_strtod, From::Runtime, "strtod"};

// The run that measures a table: beside the instant double, or against
// the platform's own winmm.
enum class Run : uint8_t { StandIn, Platform };

// A table of the report: its key in the results file, its title, its run.
struct Group {
  const char* key;
  const char* title;
  Run run;
  bool ns_target = false;  // the target bounds A - B in nanoseconds, not A / B
};

inline constexpr Group kPlatformReads = {
    "platform_reads", "Reads against the platform's joystick query, called as a host calls it",
    Run::Platform};
inline constexpr Group kPlatformFloor = {
    "platform_floor", "The floor: the minimal reader against the platform's query",
    Run::Platform};
inline constexpr Group kStandInReads = {
    "standin_reads", "The driver's own cost: reads against the floor, on the near-free stand-in",
    Run::StandIn, true};
inline constexpr Group kPlantedDelay = {
    "planted", "A planted delay in the floor's ead, as the loops show it", Run::StandIn};
inline constexpr Group kForwarders = {"forwarders", "Forwarders against their core operation",
                                      Run::StandIn};
inline constexpr Group kThreadStorage = {"thread_storage", "Per-thread storage", Run::StandIn};
inline constexpr Group kPlatformCell = {
    "platform_cell", "The pointer form against its read, over the platform's query",
    Run::Platform};
inline constexpr Group kNumberText = {
    "number_text", "Number text: CHAINEDENOMBRE against msvcrt _snprintf(\"%.14E\")",
    Run::StandIn};
inline constexpr Group kTextToNumber = {
    "text_to_number", "Text to number: NOMBREDECHAINE against msvcrt strtod", Run::StandIn};
inline constexpr Group kByExponent = {
    "by_exponent", "Number text by decimal exponent (random 15-digit significands)",
    Run::StandIn};

struct Case {
  const Group* group;  // its table
  Side a;
  Side b;
  double target = 0;                       // the largest ratio allowed; 0 for none
  ValueSet ValueSets::*values = nullptr;   // the set the conversion loops walk
  const char* values_label = nullptr;      // shown in place of A's label
};

inline constexpr Case kCases[] = {
    {&kPlatformReads, form<row("ea")>(), floor_of<row("ea")>(), 1.02},
    {&kPlatformReads, form<row("stdea")>(), floor_of<row("stdea")>(), 1.02},
    {&kPlatformReads, form<row("cea")>(), floor_of<row("cea")>(), 1.02},
    {&kPlatformReads, form<row("ead")>(), floor_of<row("ead")>(), 1.02},
    {&kPlatformReads, form<row("stdead")>(), floor_of<row("stdead")>(), 1.02},
    {&kPlatformReads, form<row("cead")>(), floor_of<row("cead")>(), 1.02},
    {&kPlatformReads, form<row("eadouble")>(), floor_of<row("eadouble")>(), 1.02},
    {&kPlatformReads, form<row("stdeadouble")>(), floor_of<row("stdeadouble")>(), 1.02},
    {&kPlatformReads, form<row("ceadouble")>(), floor_of<row("ceadouble")>(), 1.02},
    {&kPlatformReads, form<row("eb")>(), floor_of<row("eb")>(), 1.02},
    {&kPlatformReads, form<row("stdeb")>(), floor_of<row("stdeb")>(), 1.02},
    {&kPlatformReads, form<row("ceb")>(), floor_of<row("ceb")>(), 1.02},
    {&kPlatformReads, form<row("ebdouble")>(), floor_of<row("ebdouble")>(), 1.02},
    {&kPlatformReads, form<row("stdebdouble")>(), floor_of<row("stdebdouble")>(), 1.02},
    {&kPlatformReads, form<row("cebdouble")>(), floor_of<row("cebdouble")>(), 1.02},

    {&kPlatformFloor, floor_of<row("ea")>(), kFieldShift},
    {&kPlatformFloor, floor_of<row("stdea")>(), kFieldShift},
    {&kPlatformFloor, floor_of<row("cea")>(), kFieldShift},
    {&kPlatformFloor, floor_of<row("ead")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("stdead")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("cead")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("eadouble")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("stdeadouble")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("ceadouble")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("eb")>(), kButtonBit},
    {&kPlatformFloor, floor_of<row("stdeb")>(), kButtonBit},
    {&kPlatformFloor, floor_of<row("ceb")>(), kButtonBit},
    {&kPlatformFloor, floor_of<row("ebdouble")>(), kButtonDouble},
    {&kPlatformFloor, floor_of<row("stdebdouble")>(), kButtonDouble},
    {&kPlatformFloor, floor_of<row("cebdouble")>(), kButtonDouble},

    {&kStandInReads, form<row("ea")>(), floor_of<row("ea")>(), 0.5},
    {&kStandInReads, form<row("stdea")>(), floor_of<row("stdea")>(), 0.5},
    {&kStandInReads, form<row("cea")>(), floor_of<row("cea")>(), 0.5},
    {&kStandInReads, form<row("ead")>(), floor_of<row("ead")>(), 0.5},
    {&kStandInReads, form<row("stdead")>(), floor_of<row("stdead")>(), 0.5},
    {&kStandInReads, form<row("cead")>(), floor_of<row("cead")>(), 0.5},
    {&kStandInReads, form<row("eadouble")>(), floor_of<row("eadouble")>(), 0.5},
    {&kStandInReads, form<row("stdeadouble")>(), floor_of<row("stdeadouble")>(), 0.5},
    {&kStandInReads, form<row("ceadouble")>(), floor_of<row("ceadouble")>(), 0.5},
    {&kStandInReads, form<row("eb")>(), floor_of<row("eb")>(), 0.5},
    {&kStandInReads, form<row("stdeb")>(), floor_of<row("stdeb")>(), 0.5},
    {&kStandInReads, form<row("ceb")>(), floor_of<row("ceb")>(), 0.5},
    {&kStandInReads, form<row("ebdouble")>(), floor_of<row("ebdouble")>(), 0.5},
    {&kStandInReads, form<row("stdebdouble")>(), floor_of<row("stdebdouble")>(), 0.5},
    {&kStandInReads, form<row("cebdouble")>(), floor_of<row("cebdouble")>(), 0.5},

    {&kForwarders, form<row("stdea")>(), form<row("ea")>(), 1.05},
    {&kForwarders, form<row("cea")>(), form<row("ea")>(), 1.05},
    {&kForwarders, form<row("stdead")>(), form<row("ead")>(), 1.05},
    {&kForwarders, form<row("cead")>(), form<row("ead")>(), 1.05},
    {&kForwarders, form<row("stdeb")>(), form<row("eb")>(), 1.05},
    {&kForwarders, form<row("ceb")>(), form<row("eb")>(), 1.05},

    {&kPlatformCell, form<row("pead")>(), form<row("ead")>(), 1.05},
    {&kPlatformCell, form<row("pstdead")>(), form<row("ead")>(), 1.05},

    {&kThreadStorage, form<row("pead")>(), form<row("ead")>()},
    {&kThreadStorage, form<row("stdeadstr")>(), kTextByHand, 0, nullptr, "stdeadstr(\"2\")"},

    {&kNumberText, kWriteNumber, kSnprintf, 0.5, &ValueSets::axis, "axis readings k/256"},
    {&kNumberText, kWriteNumber, kSnprintf, 0.5, &ValueSets::replies, "replies and 0/1 results"},
    {&kNumberText, kWriteNumber, kSnprintf, sizeof(void*) == 8 ? 0.45 : 0.6, &ValueSets::random,
     "random doubles"},

    {&kTextToNumber, kReadNumber, kStrtod, 0.5, &ValueSets::axis_texts, "texts of axis readings"},
    {&kTextToNumber, kReadNumber, kStrtod, 0.5, &ValueSets::random_texts,
     "texts of random doubles"},
    {&kTextToNumber, kReadNumber, kStrtod, 0.5, &ValueSets::short_texts,
     "short decimals (\"12\", \"3.5\")"},
};

// Returns the function a side's loop is given, from the driver where it
// calls the driver.
void* function_of(const Side& s, const Driver& d);

// Tells whether a case calls a driver, and so runs for each driver.
bool calls_driver(const Case& k);

// Tells whether the table runs: it belongs to this run and, with --only,
// its title holds the word.
bool selected(const Group& g);

}  // namespace bench
