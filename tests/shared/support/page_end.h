// Bytes placed at the very end of committed memory.
#pragma once

#include <cstddef>

namespace rel {

// A committed page followed by a page that may not be touched, with bytes
// placed so that they end exactly at the boundary: reading one byte past
// them faults.
class PageEnd {
 public:
  PageEnd(const void* bytes, size_t length);
  ~PageEnd();
  PageEnd(const PageEnd&) = delete;
  PageEnd& operator=(const PageEnd&) = delete;
  // Returns the first placed byte, or null when the pages could not be had.
  const char* data() const { return data_; }

 private:
  char* base_ = nullptr;
  char* data_ = nullptr;
};

}  // namespace rel
