// Front-to-back passes over a file through the caller's buffer. Whole kilobytes of the buffer are
// used, and every disk transfer after the first starts on a kilobyte boundary.
#pragma once

#include <cstdint>

struct FILE4;

struct SEQREAD4 {
  FILE4* file;
  int64_t position;  // of the next disk read
  char* buffer;      // null: unbuffered
  unsigned nextRead;
  unsigned bufferSize;
  unsigned placed;  // by the last disk read
  unsigned left;    // of those, not yet handed out
};

struct SEQWRITE4 {
  FILE4* file;
  int64_t position;  // of the first buffered byte
  char* buffer;      // null: unbuffered
  unsigned bufferSize;
  unsigned target;  // bytes to collect before the next disk write
  unsigned space;   // of those, still to come
};

int file4seqReadInit(SEQREAD4* seq, FILE4* file, int64_t position, void* buffer, int bufferSize);
// Answers the bytes read, fewer only at the end; to `file4seqReadAll` fewer is an error.
unsigned file4seqRead(SEQREAD4* seq, void* out, unsigned length);
int file4seqReadAll(SEQREAD4* seq, void* out, unsigned length);

// The last `file4seqWriteFlush` is the caller's duty.
int file4seqWriteInit(SEQWRITE4* seq, FILE4* file, int64_t position, void* buffer, int bufferSize);
int file4seqWrite(SEQWRITE4* seq, const void* data, unsigned length);
int file4seqWriteRepeat(SEQWRITE4* seq, long count, int byte);
int file4seqWriteFlush(SEQWRITE4* seq);
