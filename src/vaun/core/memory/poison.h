// Tells AddressSanitizer which bytes of a pool nobody may touch. Costs nothing in other builds.
#pragma once

#include <cstddef>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

inline void Poison(const void* address, size_t size) { ASAN_POISON_MEMORY_REGION(address, size); }
inline void Unpoison(const void* address, size_t size) {
  ASAN_UNPOISON_MEMORY_REGION(address, size);
}
