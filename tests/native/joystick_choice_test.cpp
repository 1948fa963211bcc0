// Which joystick a module reads by its file name, and what a choice does to
// the reads and the texts, against the in-process fake joystick source.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/joystick_choice.h"
#include "fake_source.h"
#include "joydrv32.h"

namespace {

using joydrv::JoystickName;

struct NameRow {
  const char* path;
  uint32_t id;
  JoystickName name;
};

// The rule's cases: case, leading zeros, numbers past 15, copies that
// Explorer names, folders that carry a number, and names that only look
// close.
constexpr NameRow kNames[] = {
    {"joydrv32.dll", 0, JoystickName::plain},
    {"joydrv64.dll", 0, JoystickName::plain},
    {"joydrv32-1.dll", 1, JoystickName::numbered},
    {"joydrv64-4.dll", 4, JoystickName::numbered},
    {"joysim32-15.dll", 15, JoystickName::numbered},
    {"joydrv32-0.dll", 0, JoystickName::numbered},
    {"JOYDRV32-2.DLL", 2, JoystickName::numbered},
    {"joydrv32-3.Dll", 3, JoystickName::numbered},
    {"joydrv32-02.dll", 2, JoystickName::numbered},
    {"joydrv32-0000000000000000000007.dll", 7, JoystickName::numbered},
    {"joydrv32-16.dll", 0, JoystickName::not_an_id},
    {"joydrv32-2014.dll", 0, JoystickName::not_an_id},
    {"joydrv32-99999999999999999999999.dll", 0, JoystickName::not_an_id},
    {"joydrv32 - Copy.dll", 0, JoystickName::plain},
    {"joydrv32 - Copy (2).dll", 0, JoystickName::plain},
    {"joydrv32-1 - Copy.dll", 0, JoystickName::plain},
    {"joydrv32-.dll", 0, JoystickName::plain},
    {"joydrv32-1a.dll", 0, JoystickName::plain},
    {"joydrv32_1.dll", 0, JoystickName::plain},
    {"joydrv32 1.dll", 0, JoystickName::plain},
    {"joydrv32-1.dll.bak", 0, JoystickName::plain},
    {"-3.dll", 3, JoystickName::numbered},
    {"3.dll", 0, JoystickName::plain},
    {".dll", 0, JoystickName::plain},
    {"", 0, JoystickName::plain},
    {"joydrv32-5", 5, JoystickName::numbered},
    {"C:\\joy-7\\joydrv32.dll", 0, JoystickName::plain},
    {"C:\\games\\joy\\joydrv32-7.dll", 7, JoystickName::numbered},
    {"/home/u/joy-3/joydrv32-9.dll", 9, JoystickName::numbered},
    {"\\\\server\\share-1\\joydrv32.dll", 0, JoystickName::plain},
    {"Z:joydrv32-6.dll", 6, JoystickName::numbered},
};

TEST(JoystickChoice, FileNameRule) {
  for (const NameRow& r : kNames) {
    const joydrv::JoystickChoice narrow = joydrv::joystick_of_file_name(r.path);
    EXPECT_EQ(narrow.id, r.id) << r.path;
    EXPECT_EQ(narrow.name, r.name) << r.path;
    // The driver asks with the module's wide name: the same answer.
    std::u16string wide(r.path, r.path + std::strlen(r.path));
    const joydrv::JoystickChoice w = joydrv::joystick_of_file_name(wide.c_str());
    EXPECT_EQ(w.id, r.id) << r.path << " (wide)";
    EXPECT_EQ(w.name, r.name) << r.path << " (wide)";
  }
}

// The rule is evaluated at compile time as well.
static_assert(joydrv::joystick_of_file_name("joydrv32-12.dll").id == 12, "constexpr rule");

class Choice : public testing::Test {
 protected:
  void SetUp() override { fake::reset(); }
  void TearDown() override { joydrv::choose_joystick({0, JoystickName::plain}); }
};

// Every read asks for the chosen joystick, once per read.
TEST_F(Choice, EveryReadAsksForTheChosenJoystick) {
  for (uint32_t id : {0u, 1u, 15u}) {
    joydrv::choose_joystick({id, JoystickName::numbered});
    EXPECT_EQ(joydrv::chosen_joystick(), id);
    fake::counts.last_joystick = ~0u;
    ea(0);
    EXPECT_EQ(fake::counts.last_joystick, id) << "ea, joystick " << id;
    fake::counts.last_joystick = ~0u;
    ead(9);
    EXPECT_EQ(fake::counts.last_joystick, id) << "ead out of range, joystick " << id;
    fake::counts.last_joystick = ~0u;
    eb(3);
    EXPECT_EQ(fake::counts.last_joystick, id) << "eb, joystick " << id;
  }
}

// A plain name keeps the source's own texts, pointer for pointer; a
// numbered one names the joystick in both texts, the same pointer on every
// call; a number past 15 names the joystick 0 it reads.
TEST_F(Choice, TextsNameTheJoystickOfANumberedName) {
  struct Row {
    joydrv::JoystickChoice choice;
    const char* title;
    const char* detail;
  };
  const Row rows[] = {
      {{0, JoystickName::plain}, fake::kTitle, fake::kDetail},
      {{1, JoystickName::numbered}, "fake joystick 1", "in-process joystick 1 of the native tests"},
      {{15, JoystickName::numbered}, "fake joystick 15",
       "in-process joystick 15 of the native tests"},
      {{0, JoystickName::numbered}, "fake joystick 0", "in-process joystick 0 of the native tests"},
      {{0, JoystickName::not_an_id}, "fake joystick 0", "in-process joystick 0 of the native tests"},
  };
  for (const Row& r : rows) {
    joydrv::choose_joystick(r.choice);
    EXPECT_STREQ(titre(), r.title) << r.title;
    EXPECT_STREQ(detail(), r.detail) << r.title;
    EXPECT_EQ(titre(), titreparam(5)) << r.title;
    EXPECT_EQ(detail(), detailparamdouble(2.5)) << r.title;
    if (r.choice.name == JoystickName::plain) {
      EXPECT_EQ(titre(), static_cast<const char*>(fake::kTitle));
      EXPECT_EQ(detail(), static_cast<const char*>(fake::kDetail));
    }
  }
}

}  // namespace
