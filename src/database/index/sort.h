// The external sort: any number of items, each a key, a record number and extra bytes, in bounded
// memory. What does not fit goes to a temporary file in sorted runs, which are merged at the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/base/file.h"
#include "database/base/list.h"
#include "database/base/sequential.h"

struct MEM4;
struct RELATE4;
struct RUN4;

constexpr int kDbSortDone = 210;

// All zeros is a freed sort. It must not move while in use.
struct SORT4 {
  ENV4* env;
  // Like memcmp, which it is unless the caller sets another before the first item.
  int (*compare)(const void* key, const void* otherKey, size_t length);
  int sortLength;
  int infoLength;
  int itemLength;

  MEM4* blockPool;
  LIST4 blocks;
  int itemsPerBlock;

  char** slots;  // sorting moves these, never the items
  int slotsUsed;
  int slotsAvailable;
  int slotsMax;
  int nextSlot;

  FILE4 spool;
  SEQWRITE4 spoolWriter;
  char* spoolBuffer;
  int64_t spoolLength;
  int runsWritten;

  RUN4* runs;  // a heap: the run with the smallest item is in front
  int runsLeft;
  int runBufferSize;
  bool merging;  // the front run's item has been handed out
};

int sort4init(SORT4* sort, ENV4* env, int sortLength, int infoLength);
int sort4put(SORT4* sort, int32_t recNo, const void* key, const void* info);
// Ends the input.
int sort4getInit(SORT4* sort);
// The next item by key, then by record number; the pointers are valid until the next call. After
// the last one the sort frees itself and answers kDbSortDone.
int sort4get(SORT4* sort, int32_t* recNo, void** key, void** info);
// Harmless on a sort that is freed already.
void sort4free(SORT4* sort);

// When memory is out, these try again with the cache's and the relation's, and then report it.
int sort4initFree(SORT4* sort, ENV4* env, int sortLength, int infoLength, RELATE4* relation);
int sort4getInitFree(SORT4* sort, RELATE4* relation);
