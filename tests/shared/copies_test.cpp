// Copies of the shipped DLL under other names, loaded beside it in the same
// process: each reads the joystick its name gives, names it in its texts,
// and keeps remembered outputs of its own.
#include <gtest/gtest.h>

#include <string>

#include "dll_fixture.h"

namespace {

// The detail text of the driver under its own name, which a copy's names
// its joystick in.
std::string own_detail(const char* joystick) {
  return std::string("pilote ") + std::to_string(sizeof(void*) * 8) +
         " bits pour Tarvik=joystick=gameport=manettes de jeu, " + joystick +
         "par Vardoleau, 1er mars 2014";
}

// The path of the driver under test and its name without ".dll".
std::string driver_path() {
  char path[MAX_PATH];
  GetModuleFileNameA(dll::module(), path, sizeof path);
  return path;
}

// A copy of the driver in a folder of its own, removed when it goes.
class Copy {
 public:
  explicit Copy(const std::string& file_name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "joydrv_copies_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    path_ = folder_ + "\\" + file_name;
    if (!CopyFileA(driver_path().c_str(), path_.c_str(), FALSE)) return;
    module_ = LoadLibraryA(path_.c_str());
  }
  ~Copy() {
    if (module_ != nullptr) FreeLibrary(module_);
    DeleteFileA(path_.c_str());
    RemoveDirectoryA(folder_.c_str());
  }
  HMODULE module() const { return module_; }
  const std::string& path() const { return path_; }
  // Unloads the copy, which stays on disk, and loads it again by `path`.
  void reload(const std::string& path) {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = LoadLibraryA(path.c_str());
  }
  template <typename F>
  F fn(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  std::string folder_, path_;
  HMODULE module_ = nullptr;
};

#define COPY_FN(copy, name) (copy).fn<JOY_FN_TYPE(name)>(#name)

struct CopyRow {
  const char* suffix;  // what follows the driver's own name
  uint32_t id;         // the joystick it must read
  const char* title;   // its title
  const char* detail;  // what its detail says of the joystick
};

const CopyRow kCopies[] = {
    {"-1.dll", 1, "Tarvik=joystick 1", "joystick winmm 1, "},
    {"-15.DLL", 15, "Tarvik=joystick 15", "joystick winmm 15, "},
    {"-04.dll", 4, "Tarvik=joystick 4", "joystick winmm 4, "},
    {"-0.dll", 0, "Tarvik=joystick 0", "joystick winmm 0, "},
    {"-16.dll", 0, "Tarvik=joystick 0", "joystick winmm 0, "},
    {" - Copy.dll", 0, "Tarvik=joystick", ""},
    {"-1 - Copy (2).dll", 0, "Tarvik=joystick", ""},
};

// Each copy asks winmm for its joystick in both queries, reads it when only
// that one answers, and reads 0 when another one answers instead.
TEST(Copies, EachReadsTheJoystickItsNameGives) {
  const std::string stem = driver_path().substr(driver_path().find_last_of('\\') + 1);
  const std::string own = stem.substr(0, stem.size() - 4);
  for (const CopyRow& r : kCopies) {
    SCOPED_TRACE(own + r.suffix);
    Copy copy(own + r.suffix);
    ASSERT_NE(copy.module(), nullptr);
    FakeJoyState s = {};
    s.axes[2] = 0x1234u << 8;
    s.buttons = 1u << 7;
    s.id = r.id;
    dll::set_joystick(s);
    dll::joystick_counts();
    EXPECT_EQ(COPY_FN(copy, stdea)(2), 0x1234);
    EXPECT_EQ(COPY_FN(copy, ceb)(7), 1);
    const FakeJoyCounts counts = dll::joystick_counts();
    EXPECT_EQ(counts.last_extended_id, r.id);
    EXPECT_EQ(counts.last_basic_id, r.id);
    EXPECT_EQ(counts.extended, 1u);
    EXPECT_EQ(counts.basic, 1u);
    s.id = r.id + 1;
    dll::set_joystick(s);
    EXPECT_EQ(COPY_FN(copy, stdea)(2), 0) << "another joystick answered";
    EXPECT_EQ(COPY_FN(copy, ceb)(7), 0) << "another joystick answered";

    EXPECT_STREQ(COPY_FN(copy, titre)(), r.title);
    EXPECT_EQ(own_detail(r.detail), COPY_FN(copy, stddetail)());
    EXPECT_EQ(COPY_FN(copy, titre)(), COPY_FN(copy, titreparam)(3)) << "one pointer per text";
  }
  dll::set_joystick(FakeJoyState{});
}

// A copy loaded by its short 8.3 name (JOYDRV~1.DLL) is judged by its long
// one, which is the name the user gave the file.
TEST(Copies, LoadedByItsShortNameReadsTheJoystickOfItsLongName) {
  const std::string stem = driver_path().substr(driver_path().find_last_of('\\') + 1);
  Copy copy(stem.substr(0, stem.size() - 4) + "-12.dll");
  ASSERT_NE(copy.module(), nullptr);
  char short_path[MAX_PATH];
  ASSERT_GT(GetShortPathNameA(copy.path().c_str(), short_path, sizeof short_path), 0u);
  const std::string by_short = short_path;
  ASSERT_NE(by_short.find('~'), std::string::npos) << "no short name for " << copy.path();
  // Unloaded first, so that the loader maps the file again under that name.
  copy.reload(by_short);
  ASSERT_NE(copy.module(), nullptr) << by_short;
  FakeJoyState s = {};
  s.axes[0] = 0x42u << 8;
  s.id = 12;
  dll::set_joystick(s);
  EXPECT_EQ(COPY_FN(copy, stdea)(0), 0x42) << "loaded as " << by_short;
  EXPECT_STREQ(COPY_FN(copy, titre)(), "Tarvik=joystick 12");
  dll::set_joystick(FakeJoyState{});
}

// The driver under its own name keeps reading joystick 0 beside a copy,
// and each module remembers its own outputs.
TEST(Copies, KeepOutputsOfTheirOwnBesideTheDriver) {
  const std::string stem = driver_path().substr(driver_path().find_last_of('\\') + 1);
  Copy copy(stem.substr(0, stem.size() - 4) + "-3.dll");
  ASSERT_NE(copy.module(), nullptr);
  JOY_FN(stdsb)(1, 1);
  JOY_FN(stdsa)(0, 321);
  EXPECT_EQ(COPY_FN(copy, stdrsb)(1), 0);
  EXPECT_EQ(COPY_FN(copy, crsa)(0), 0);
  COPY_FN(copy, stdsa)(0, 222);
  EXPECT_EQ(JOY_FN(crsa)(0), 321);
  EXPECT_EQ(COPY_FN(copy, crsa)(0), 222);
  JOY_FN(stdsb)(1, 0);
  JOY_FN(stdsa)(0, 0);

  dll::joystick_counts();
  JOY_FN(stdea)(0);
  EXPECT_EQ(dll::joystick_counts().last_extended_id, 0u);
  EXPECT_STREQ(JOY_FN(titre)(), "Tarvik=joystick");
  EXPECT_EQ(own_detail(""), JOY_FN(stddetail)());
}

}  // namespace
