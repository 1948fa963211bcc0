// The form of every ABI's verdict on a call's convention (convention_verdict
// in tools/abi/<abi>/verdict.h): the parts of the convention the call kept
// or broke, each broken one in words. joycheck counts each part as one
// check; the tests join the broken ones into one line.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace probe {

// What a part of the convention is about: the stack and the registers the
// callee must keep, the x87 stack, or the floating-point state the call was
// made in.
enum class Aspect { Stack, Registers, X87Stack, State };

// Whether the verdict holds the state's sticky exception flags to what they
// were (the tests' joystick double raises none), or leaves them out (the
// platform's joystick query may set them).
enum class StickyFlags { Kept, Ignored };

struct Verdict {
  struct Part {
    Aspect aspect;
    bool kept;
    std::string broken;  // what breaking it means, for a message
  };
  Part parts[8];  // enough for every ABI's parts
  int count = 0;

  // Adds a part; the words, printf-formatted, are written only for a part
  // that was broken.
  void judge(Aspect aspect, bool kept, const char* words, ...)
      __attribute__((format(printf, 4, 5))) {
    char text[120] = "";
    if (!kept) {
      va_list args;
      va_start(args, words);
      std::vsnprintf(text, sizeof text, words, args);
      va_end(args);
    }
    parts[count++] = {aspect, kept, text};
  }

  // Returns the broken parts, of one aspect or of all, joined by "; ", or
  // nothing.
  std::string broken(const Aspect* only = nullptr) const {
    std::string words;
    for (int i = 0; i < count; ++i)
      if (!parts[i].kept && (only == nullptr || parts[i].aspect == *only))
        words += (words.empty() ? "" : "; ") + parts[i].broken;
    return words;
  }
};

}  // namespace probe
