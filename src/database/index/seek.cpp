// Placing a table on the record that has a key.
#include <algorithm>
#include <cstring>

#include "database/base/scoped.h"
#include "database/index/tree.h"
#include "database/table/table.h"

namespace {

// One seek: its tag and its value in key form, unless `refusal` says why there is none.
struct Search {
  Search(DATA4* searched, const char* text, int textLength, Location4 location) : table(searched) {
    refusal = text ? Begin(location) : error4report(nullptr, kDbErrNull, location);
    if (refusal == 0) length = tfile4textKey(tag, text, textLength, key);
  }

  Search(DATA4* searched, double value, Location4 location) : table(searched) {
    refusal = Begin(location);
    if (refusal == 0) length = tfile4doubleKey(tag, value, key);
    if (length < 0) refusal = error4report(table->env, kDbErrSeekDouble, "wrong TAG4 type");
  }

  int Begin(Location4 location) {
    if (!table) return error4report(nullptr, kDbErrNull, location);
    if (!table->env) return error4report(nullptr, kDbErrInfo, location);
    if (env4failed(table->env)) return -1;
    const TAG4* handle = d4tagDefault(table);
    if (!handle) return kDbNoTag;
    tag = handle->tagFile;
    return d4updateRecord(table);
  }

  bool Matches(const char* stored) const { return tfile4compare(tag, stored, key, length) == 0; }

  DATA4* table;
  TAG4FILE* tag = nullptr;
  int refusal = 0;
  int length = 0;
  char key[kDbMaxKeyLength];
};

// Takes the table to the tag's cursor, and answers `outcome` if it gets there.
int Place(const Search& search, int outcome) {
  DATA4* table = search.table;
  if (tfile4eof(search.tag)) return d4goEof(table);
  while (d4recCountLessEq(table, tfile4recNo(search.tag)) == 0) {
    if (cdx::SkipStored(*search.tag, 1) == 1) continue;
    return env4failed(table->env) ? table->env->errorCode : d4goEof(table);
  }
  const Override4 searching(table->dataFile->accessHint, kDbSearching);
  const int result = d4go(table, tfile4recNo(search.tag));
  return result != 0 ? result : outcome;
}

int Seek(const Search& search) {
  if (search.refusal != 0) return search.refusal;
  const int outcome = tfile4seek(search.tag, search.key, search.length);
  return outcome < 0 ? outcome : Place(search, outcome);
}

// 1 with the cursor on the entry after the current record's, 0 when there is none, or an error.
int StepPastCurrent(const Search& search, const char* currentKey) {
  TAG4FILE* tag = search.tag;
  if (tfile4recNo(tag) != search.table->recNo) {
    const int found = tfile4go(tag, currentKey, search.table->recNo, false);
    if (found < 0) return found;
    // For a record that an ascending tag lacks, the cursor is already there.
    if (found != 0 && !tag->descending) return !tfile4eof(tag);
  }
  const int moved = tfile4skip(tag, 1);
  return moved < 0 ? search.table->env->errorCode : moved;
}

int SeekNext(const Search& search, int outcomeAtEnd) {
  if (search.refusal != 0) return search.refusal;
  DATA4* table = search.table;
  if (table->recNo < 1 || table->eof) return Seek(search);
  tfile4bind(search.tag, table);
  const char* currentKey;
  const int length = tfile4recordKey(search.tag, &currentKey);
  if (length < 0) return length;
  if (!search.Matches(currentKey)) return Seek(search);

  const int moved = StepPastCurrent(search, currentKey);
  if (moved <= 0) return moved < 0 ? moved : outcomeAtEnd;
  return Place(search, search.Matches(tfile4key(search.tag)) ? 0 : kDbNoEntry);
}

int TextLength(const char* text) { return text ? strnlen(text, INT16_MAX) : 0; }

}  // namespace

int d4seek(DATA4* table, const char* key) {
  return Seek(Search(table, key, TextLength(key), "d4seek"));
}

int d4seekN(DATA4* table, const char* key, int16_t length) {
  return Seek(Search(table, key, length, "d4seekN"));
}

int d4seekDouble(DATA4* table, double key) { return Seek(Search(table, key, "d4seekDouble")); }

int d4seekNext(DATA4* table, const char* key) {
  return SeekNext(Search(table, key, TextLength(key), "d4seekNext"), kDbNoEntry);
}

int d4seekNextN(DATA4* table, const char* key, int16_t length) {
  return SeekNext(Search(table, key, length, "d4seekNextN"), kDbNoEntry);
}

int d4seekNextDouble(DATA4* table, double key) {
  return SeekNext(Search(table, key, "d4seekNextDouble"), kDbAfter);
}
