// The cache's blocks: finding them, and choosing which to give up.
#pragma once

#include <cstdint>

#include "database/base/environment.h"
#include "database/base/file.h"

// Whatever part of it lies beyond the end of its file is zeros.
struct CACHEBLOCK4 {
  LINK4 link;  // in its list, or among the free blocks
  CACHEBLOCK4* nextInSlot;
  FILE4* file;  // null when it is free
  char* data;
  int32_t position;
  uint32_t allocation;
  uint32_t stamp;
  CacheList4 list;
  bool changed;
};

CACHEBLOCK4* opt4find(const FILE4& file, int64_t position);
// A block for this place, with any content. Null if the block that had to go could not be written.
CACHEBLOCK4* opt4take(FILE4& file, int64_t position);
// For every use of a block; and once it is filled, to keep the ones that matter for longer.
void opt4touch(CACHEBLOCK4& block);
void opt4promote(CACHEBLOCK4& block);
// Without writing it.
void opt4release(CACHEBLOCK4& block);

// How many of its bytes belong to the file.
unsigned opt4blockLength(const CACHEBLOCK4& block);
// If it is changed; the changed blocks that follow it in its file go along in the same transfer.
int opt4blockWriteOut(CACHEBLOCK4& block);
