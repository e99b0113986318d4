// mmap and munmap, with the sizes remembered. Private to the platform layer.
#pragma once

#include "platform/types.h"

namespace platform {

void* MapPages(size_t size, int protection, int flags, int descriptor);
BOOL UnmapPages(const void* pages);

}  // namespace platform
