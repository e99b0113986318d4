// Tables. A handle stands on one record and holds it in its record buffer; a changed record is
// written back, with its keys, by the next move, flush or close.
#pragma once

#include <cstdint>

#include "database/base/file.h"
#include "database/base/list.h"

struct ENV4;
struct FIELD4;
struct TAG4;
struct TAG4INFO;

constexpr int kDbAliasSize = 33;
constexpr uint16_t kDbNullable = 190;  // FIELD4INFO::nulls
constexpr uint8_t kDbVersionClassic = 0x03;
constexpr uint8_t kDbVersionExtended = 0x30;
constexpr uint8_t kDbHasProductionIndex = 0x01;  // DATA4FILE::tableFlags
constexpr int kDbTableFlagsPosition = 28;        // where the file holds them

// How records are being read, for the cache.
enum AccessHint4 { kDbInSequence = -1, kDbAtRandom = 0, kDbSearching = 1 };

// One field of a table to create. An array of them ends with a null name.
struct FIELD4INFO {
  const char* name;
  int16_t type;
  uint16_t length;
  int16_t decimals;
  uint16_t nulls;
};

// One open .DBF file, shared by the handles on it.
struct DATA4FILE {
  LINK4 link;  // in ENV4::dataFiles
  ENV4* env;
  FILE4 file;
  int userCount;

  uint8_t version;
  uint8_t date[3];
  int32_t recordCount;  // ahead of the file's own while `headerChanged`
  uint16_t headerLength;
  int recordLength;
  uint8_t tableFlags;
  uint8_t codePageMark;
  bool headerChanged;
  uint32_t changeCount;  // grows with every write of records
  bool modified;         // since it was opened: closing stamps the date

  char* descriptors;  // as stored
  int fieldCount;     // with the _NullFlags field
  int memoFieldCount;

  LIST4 indexFiles;  // of INDEX4FILE
  AccessHint4 accessHint;
};

// A table handle.
struct DATA4 {
  LINK4 link;  // in ENV4::tables
  ENV4* env;
  DATA4FILE* dataFile;
  char alias[kDbAliasSize];
  int32_t tableId;
  int codePageMark;
  bool readOnly;

  int32_t recNo;  // from 1; -1 on no record, 0 on a new one, the count + 1 at the end
  bool bof;
  bool eof;
  bool recordChanged;

  // Each is a record and a terminator.
  char* record;
  char* oldRecord;  // record `oldRecNo` as it is stored
  char* blankRecord;
  int32_t oldRecNo;

  FIELD4* fields;  // also the start of the one block that holds the three records
  LIST4 indexes;   // of INDEX4
  TAG4* selectedTag;
};

// ---- Opening and closing. A name without an extension gets ".DBF". Null on failure.

DATA4* d4open(ENV4* env, const char* name);
// Another handle on the same file, with the same indexes.
DATA4* d4openSecond(DATA4* table);
// `tags`, if not null, become the production index.
DATA4* d4create(ENV4* env, const char* name, const FIELD4INFO* fields, const TAG4INFO* tags);
// A table without a name, removed when it is closed.
DATA4* d4createTemp(ENV4* env, const FIELD4INFO* fields, const TAG4INFO* tags);
// Closes whatever happens, and answers the first error.
int d4close(DATA4* table);
void dfile4closeIdle(ENV4* env);

const char* d4alias(DATA4* table);
void d4aliasSet(DATA4* table, const char* alias);
const char* d4fileName(DATA4* table);
const char* dfile4path(const DATA4FILE* dataFile);
int d4numFields(DATA4* table);
int d4recWidth(DATA4* table);
char* d4record(DATA4* table);
char* d4oldRecord(DATA4* table);
int d4verify(DATA4* table);

// ---- Moving, in the order of the selected tag or else by record number.

int d4top(DATA4* table);
int d4bottom(DATA4* table);
// kDbEof past the last record; kDbBof, on the first record, before it.
int d4skip(DATA4* table, int32_t count);
// For a number out of range: an error, or kDbNoEntry while `errOnGo` is off.
int d4go(DATA4* table, int32_t recNo);
int d4goEof(DATA4* table);
int d4goBof(DATA4* table);
// Puts the tag on the current record. If it lacks that one, the table moves to the nearest record
// that the tag has (kDbAfter) or to the end.
int d4tagSync(DATA4* table, TAG4* tag);

int d4bof(DATA4* table);
int d4eof(DATA4* table);
int32_t d4recNo(DATA4* table);
// Whether the table has at least `count` records.
int d4recCountLessEq(DATA4* table, int32_t count);
int32_t dfile4recordTotal(DATA4FILE* dataFile);

// ---- The record buffer. A deleted record is only marked, and stays visible until a pack.

void d4blank(DATA4* table);
void d4delete(DATA4* table);
void d4recall(DATA4* table);
int d4deleted(DATA4* table);
// Answers the changed mark, and sets it unless `flag` is negative.
int d4changed(DATA4* table, int flag);
// Read a record into one of the two buffers, without writing anything back first.
int d4readBuffer(DATA4* table, int32_t recNo);
int d4readOld(DATA4* table, int32_t recNo);

// ---- Writing. A refused key (kDbUnique, kDbErrUnique) leaves the file and every tag as they were.

// Begins a new record as a copy of the buffer; `d4append` stores it.
int d4appendStart(DATA4* table, int unused = 0);
int d4append(DATA4* table);
int d4appendBlank(DATA4* table);
// Stores the buffer as record `recNo`; -1 is the current one.
int d4write(DATA4* table, int32_t recNo);
int d4writeData(DATA4* table, int32_t recNo);
int d4writeKeys(DATA4* table, int32_t recNo);
int d4unwriteKeys(DATA4* table, int32_t recNo);

// Each does what the one before does, and more: the changed record; the header and the indexes'
// changes; the data file's buffers; the index files' buffers; all this for every table.
int d4updateRecord(DATA4* table, int unused = 0);
int d4update(DATA4* table);
int d4flushData(DATA4* table);
int d4flush(DATA4* table);
int env4flush(ENV4* env);

// ---- Removing records: the deleted ones, or a range. The handle is then on no record.

int d4pack(DATA4* table);
int d4zap(DATA4* table, int32_t first, int32_t last);
// The same without rebuilding the tags.
int d4packData(DATA4* table);
int d4zapData(DATA4* table, int32_t first, int32_t last);

// ---- The data file under the handles.

inline int64_t dfile4recordPosition(const DATA4FILE* dataFile, int32_t recNo) {
  return dataFile->headerLength + (int64_t{recNo} - 1) * dataFile->recordLength;
}
// Reads a record; if the file lacks it, fills `record` with blanks and answers like `d4go`.
int dfile4fetch(DATA4FILE* dataFile, int32_t recNo, char* record);
int dfile4headerWrite(DATA4FILE* dataFile);
