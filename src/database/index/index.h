// Compound index files (.CDX), and what a table does with their tags.
#pragma once

#include <cstdint>

#include "database/base/file.h"
#include "database/base/list.h"
#include "database/index/tag.h"

struct DATA4FILE;
struct MEM4;

constexpr uint16_t kDbDescending = 10;  // TAG4INFO::descending
constexpr int kDbIndexNameSize = 251;

// One tag of an index to create. An array of them ends with a null name.
struct TAG4INFO {
  const char* name;
  const char* expression;
  const char* filter;  // null or empty for none
  int16_t unique;      // as in TAG4
  uint16_t descending;
};

// One open .CDX file, shared by the handles on it and closed with the last of them.
struct INDEX4FILE {
  LINK4 link;  // in DATA4FILE::indexFiles
  LIST4 tags;  // of TAG4FILE
  int userCount;
  ENV4* env;
  DATA4FILE* dataFile;
  FILE4 file;
  MEM4* blockPool;
  TAG4FILE* directory;  // the tags by name; in a file that is not compound, the only tag
  int32_t endOfFile;    // where the next new node goes
  uint32_t writtenVersion;
};

// An index file as one table handle sees it.
struct INDEX4 {
  LINK4 link;  // in DATA4::indexes
  LIST4 tags;  // of TAG4
  DATA4* data;
  ENV4* env;
  INDEX4FILE* indexFile;
  char name[kDbIndexNameSize];
};

// ---- Index files. A null name means the table's production index. Null on failure.

// Creating and rebuilding write back a changed record and leave the table on no record. A duplicate
// key fails them with kDbUnique or kDbErrUnique, as the tag's unique code says.
INDEX4* i4create(DATA4* table, const char* fileName, const TAG4INFO* tags);
int i4reindex(INDEX4* index);
INDEX4* i4open(DATA4* table, const char* fileName);
// Refuses a production index, which only its table closes, through `i4closeLow`.
int i4close(INDEX4* index);
int i4closeLow(INDEX4* index);

TAG4* i4tag(INDEX4* index, const char* name);
const char* i4fileName(INDEX4* index);
// Always 0: nobody else can change a file while the engine has it open.
int i4versionCheck(INDEX4* index);

bool index4isProduction(const INDEX4FILE* indexFile);
// Writes every pending change; `index4flush` then flushes the file too.
int index4update(INDEX4FILE* indexFile);
int index4flush(INDEX4FILE* indexFile);

// ---- The indexes and tags of a table. Null stands before the first tag and after the last.

INDEX4* d4index(DATA4* table, const char* name);
int d4reindex(DATA4* table);
int d4freeBlocks(DATA4* table);

TAG4* d4tag(DATA4* table, const char* name);
TAG4* d4tagNext(DATA4* table, TAG4* tag);
TAG4* d4tagPrev(DATA4* table, TAG4* tag);
// Null selects record order.
void d4tagSelect(DATA4* table, TAG4* tag);
TAG4* d4tagSelected(DATA4* table);
// The selected tag, or else the first.
TAG4* d4tagDefault(DATA4* table);

// The same over every index file that is open on a data file, whose selected tag is the `selected`
// item of its list of index files and of that file's list of tags.
int d4numTags(DATA4* table);
TAG4FILE* dfile4tag(DATA4FILE* dataFile, const char* name);
TAG4FILE* dfile4tagNext(DATA4FILE* dataFile, TAG4FILE* tag);
void dfile4tagSelect(DATA4FILE* dataFile, TAG4FILE* tag);
TAG4FILE* dfile4tagSelected(DATA4FILE* dataFile);
TAG4FILE* dfile4tagDefault(DATA4FILE* dataFile);

// ---- Seeking in the default tag. A text key may be a prefix.

// 0 on the first record with the key, kDbAfter on the one with the next key, kDbEof or kDbNoTag.
int d4seek(DATA4* table, const char* key);
int d4seekN(DATA4* table, const char* key, int16_t length);
int d4seekDouble(DATA4* table, double key);
// From a record with the key, moves on by one: 0 if that has the key too, else kDbNoEntry. On the
// tag's last record it stays, and `d4seekNextDouble` answers kDbAfter. From any other record,
// seeks.
int d4seekNext(DATA4* table, const char* key);
int d4seekNextN(DATA4* table, const char* key, int16_t length);
int d4seekNextDouble(DATA4* table, double key);
