/*
 * Copies bytes to the end of a writable page whose neighbour is set to no access, and frees both
 * pages with the object.
 */
#include "page_end.h"

#include <windows.h>

#include <cstring>

namespace rel {

PageEnd::PageEnd(const void* bytes, size_t length) {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const size_t page = info.dwPageSize;
  base_ = static_cast<char*>(
      VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  // data_ stays null here, and the destructor still frees the pages.
  if (base_ == nullptr || length > page) return;
  DWORD old = 0;
  VirtualProtect(base_ + page, page, PAGE_NOACCESS, &old);
  // With 4096-byte pages, 3 bytes start at offset 4093.
  data_ = base_ + page - length;
  std::memcpy(data_, bytes, length);
}

PageEnd::~PageEnd() {
  if (base_ != nullptr) VirtualFree(base_, 0, MEM_RELEASE);
}

}  // namespace rel
