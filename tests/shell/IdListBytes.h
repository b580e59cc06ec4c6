// Item identifier lists written byte by byte for the tests: items of given
// lengths filled with a marker byte, and the terminator.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "shell/vxShellCommonIdLists.h"

inline std::vector<uint8_t> IdListBytes(std::initializer_list<uint16_t> itemSizes, uint8_t marker = 'a') {
  std::vector<uint8_t> bytes;
  for (uint16_t size : itemSizes) {
    bytes.push_back(uint8_t(size));
    bytes.push_back(uint8_t(size >> 8));
    for (uint16_t i = 2; i < size; ++i) bytes.push_back(marker++);
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

inline PCItemIDList AsList(const std::vector<uint8_t>& bytes) { return reinterpret_cast<PCItemIDList>(bytes.data()); }

struct TPidlDeleter {
  void operator()(const void* list) const { vxPidlFree(list); }
};
using TOwnedPidl = std::unique_ptr<_ITEMIDLIST, TPidlDeleter>;
