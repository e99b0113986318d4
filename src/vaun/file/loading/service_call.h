// Shared by the whole-file services, each of which has a reporting and a quiet form.
#pragma once

#include <cstdint>
#include <span>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"

namespace file {

enum Reporting : bool { kQuiet, kReport };

// A call of a service: its name in reports, and the file that it is about.
struct Call {
  // Reports "service - problem file name" unless the call is quiet, and returns 0.
  int Fail(const char* problem) const {
    if (reporting) ERROR_report("%s - %s file %s\n", service, problem, name);
    return 0;
  }

  const char* service;
  const char* name;
  Reporting reporting;
};

using Block = MemPtr<uint8_t>;

inline Block NewBlock(const char* name, int size, int flags) {
  return Block(static_cast<uint8_t*>(MEM_alloc(name, size, flags)));
}

inline std::span<uint8_t> BytesOf(const Block& block) {
  return {block.get(), static_cast<size_t>(MEM_blocksize(block.get()))};
}

// How many of `size` bytes a caller with this maximum asks for.
inline size_t CountWanted(size_t size, int maximum) {
  return maximum > 0 && static_cast<size_t>(maximum) < size ? maximum : size;
}

}  // namespace file
