// The file layer: all disk access of the engine. Files are opened exclusively and stay below 2 GB.
#pragma once

#include <cstdint>

#include "database/base/list.h"
#include "database/cache/cache.h"
#include "platform/types.h"

struct ENV4;

// All zeros is a closed file.
struct FILE4 {
  LINK4 link;  // among the files that the cache serves
  ENV4* env;
  HANDLE handle;  // null when there is none
  const char* name;
  char* ownedName;  // the copy behind `name`, if one was made
  bool readOnly;
  bool removeOnClose;
  bool onDisk;  // a temporary file may exist in the cache alone, without handle or name

  struct {
    CacheKind4 kind;
    bool reads;   // go through the cache: the file has a kind, and the cache runs
    bool writes;  // are then held there
    int hashStart;
    int64_t length;
    int64_t diskLength;
    long recordLength;
    void* owner;
  } cached;
};

// 0, an error, or kDbNoOpen / kDbNoCreate when such failures are not reported. Without `copyName`
// the name must outlive the file. Creating with a null name makes a temporary file.
int file4open(FILE4* file, ENV4* env, const char* name, int copyName);
int file4create(FILE4* file, ENV4* env, const char* name, int copyName);
// Creates a file under a name that no file has yet; a null extension is "TMP".
int file4tempLow(FILE4* file, ENV4* env, int removeOnClose, int inTempFolder,
                 const char* extension);
// Works in the error state too, and then answers -1.
int file4close(FILE4* file);
inline bool file4isValid(const FILE4* file) { return file->handle || file->cached.reads; }
// Puts the file behind `source` in the place of the one behind `keep`. `source` ends up closed.
int file4replace(FILE4* keep, FILE4* source);

// Negative after a reported failure.
int64_t file4len(FILE4* file);
int file4lenSet(FILE4* file, int64_t length);

// `file4read` answers the bytes read, fewer at the end; to `file4readAll` fewer is an error.
unsigned file4read(FILE4* file, int64_t position, void* buffer, unsigned length);
int file4readAll(FILE4* file, int64_t position, void* buffer, unsigned length);
int file4readError(FILE4* file, int64_t position, unsigned length, const char* functionName);
int file4write(FILE4* file, int64_t position, const void* data, unsigned length);
// Hands everything written to the system. It does not wait for the disk.
int file4flush(FILE4* file);

// The same, past the cache.
unsigned file4readLow(FILE4* file, int64_t position, void* buffer, unsigned length);
int file4writeDisk(FILE4* file, int64_t position, const void* data, unsigned length);
int file4lenSetDisk(FILE4* file, int64_t length);
int file4lowFlush(FILE4* file);
