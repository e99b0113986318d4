// Tags. A tag is one order of a table's records, kept as a B+-tree of (key, record number) entries,
// with one cursor that all handles share. Entries are stored ascending; a descending tag is only
// walked the other way. While the environment holds an error, operations answer
// kDbErrUnacknowledged.
#pragma once

#include <cstdint>

#include "database/base/list.h"

struct DATA4;
struct EXPR4;
struct INDEX4;
struct INDEX4FILE;
struct TREE4;

constexpr int kDbMaxKeyLength = 240;
constexpr int kDbTagNameLength = 10;
constexpr int kDbByteOrder = 0;  // the collations
constexpr int kDbGeneralOrder = 1;

enum TagOption4 : uint8_t {
  kDbTagUnique = 0x01,
  kDbTagCandidate = 0x04,
  kDbTagFiltered = 0x08,
  kDbTagCompact = 0x20,
  kDbTagCompound = 0x40,
  kDbTagDirectory = 0x80,
};

// One tag of an open index file.
struct TAG4FILE {
  LINK4 link;  // in INDEX4FILE::tags
  INDEX4FILE* indexFile;
  char name[kDbTagNameLength + 1];
  EXPR4* expr;    // null in the tag directory, and in a read-only file if it did not compile
  EXPR4* filter;  // null for none

  int32_t headerPosition;
  int32_t root;
  int32_t freeHead;  // of the file's chain of free nodes; in the directory only
  uint32_t version;
  int keyLength;
  uint8_t options;
  bool descending;
  bool rootChanged;
  bool filterMarkCleared;

  int collation;
  int codePage;
  char pad;
  bool nullPrefix;  // every key begins with a byte that tells null from a value
  bool keepsPads;   // no trailing compression

  TREE4* tree;    // the cursor and the nodes in memory
  int nodeLimit;  // how many nodes are kept besides the cursor's
};

// A tag as one table handle sees it.
struct TAG4 {
  LINK4 link;  // in INDEX4::tags
  INDEX4* index;
  TAG4FILE* tagFile;
  // What a duplicate key gets: 0, kDbUnique, kDbUniqueContinue or kDbErrUnique; in a candidate tag,
  // which refuses null keys too, kDbCandidate or kDbErrCandidate.
  int16_t unique;
  bool removed;  // the marks of one key update
  bool added;
};

// 0 for a tag that is neither unique nor a candidate.
int t4unique(const TAG4* tag);
int t4uniqueSet(TAG4* tag, int16_t code);
const char* t4expr(const TAG4* tag);

// ---- The cursor, in the tag's order.

int tfile4top(TAG4FILE* tag);
int tfile4bottom(TAG4FILE* tag);
int tfile4goEof(TAG4FILE* tag);
// Answers the signed number of entries moved, and stops on the first or last one. After an error
// the answer is -count.
int32_t tfile4skip(TAG4FILE* tag, int32_t count);
// To the first entry that begins with `key`: 0, kDbAfter on the next one (in an ascending tag that
// may be the end), or kDbEof.
int tfile4seek(TAG4FILE* tag, const void* key, int length);

constexpr int kDbKeyOnly = 1;
// To where the entry is or would be in *stored* order, which may be past the last stored entry; a
// skip counts from there. 0 if it exists (never while `adding`), kDbKeyOnly if only its key does,
// else kDbAfter.
int tfile4go(TAG4FILE* tag, const void* key, int32_t recNo, int adding);

// From 0.0 to 1.0.
double tfile4position(TAG4FILE* tag);
int tfile4positionSet(TAG4FILE* tag, double position);

// 1 past the end or in an empty tag; kDbErrResult before the first positioning.
int tfile4eof(const TAG4FILE* tag);
bool tfile4empty(const TAG4FILE* tag);
// 0 in an empty tag, -1 past the end, -2 before the first positioning.
int32_t tfile4recNo(const TAG4FILE* tag);
// Null when the cursor is on no entry. Valid until the tag's next operation.
const char* tfile4key(TAG4FILE* tag);

// ---- Keys.

// Makes the key expression and the filter read the record of `table`.
void tfile4bind(TAG4FILE* tag, DATA4* table);
// Whether the filter, if there is one, lets the current record in: 1, 0, or -1 on failure.
int tfile4admits(TAG4FILE* tag);
// The current record's key, as `expr4key` answers it.
int tfile4recordKey(TAG4FILE* tag, const char** key);

// A search value in key form, into kDbMaxKeyLength bytes. Both answer the length to seek with;
// `tfile4doubleKey` answers -1 for a tag whose keys are not numbers or dates.
int tfile4textKey(const TAG4FILE* tag, const char* text, int length, char* key);
int tfile4doubleKey(const TAG4FILE* tag, double value, char* key);
// Orders a stored key against the first `length` bytes of a search key, like memcmp.
int tfile4compare(const TAG4FILE* tag, const void* stored, const void* search, int length);

int tfile4setCollation(TAG4FILE* tag, int collation);
int tfile4setCodePage(TAG4FILE* tag, int mark);
inline void tfile4setDescending(TAG4FILE* tag, bool descending) { tag->descending = descending; }

// ---- Changes. The `Calc` forms take the key from the current record of the bound table.

// 0, kDbUnique or kDbUniqueContinue for a refused key, or an error. `t4addCalc` answers 0 for a
// record that the filter keeps out.
int t4add(TAG4FILE* tag, const void* key, int32_t recNo, int unique);
int t4addCalc(TAG4* tag, int32_t recNo);
// kDbNoEntry when the tag has no such entry.
int t4remove(TAG4FILE* tag, const void* key, int32_t recNo);
int t4removeCalc(TAG4FILE* tag, int32_t recNo);

// Writes the changed nodes and the root. `tfile4freeNodes` then drops them all, and the cursor.
int tfile4update(TAG4FILE* tag);
int tfile4freeNodes(TAG4FILE* tag);
