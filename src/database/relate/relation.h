// Relations: trees of tables in which the current record of a slave follows its master's. A scan
// steps through composite records, each a master record with its matches in all the slaves.
#pragma once

#include <cstdint>

#include "database/base/list.h"
#include "database/index/tag.h"
#include "database/relate/record_map.h"

struct RELATESET4;

enum RelateType4 : int16_t {
  kDbRelateExact = 108,        // the first record with the key
  kDbRelateScan = 109,         // every record with the key, in turn
  kDbRelateApproximate = 110,  // the first record with the key or a greater one
};

// What becomes of a master record whose slave record is missing.
enum RelateAction4 : int16_t {
  kDbRelateBlank = 105,  // the slave is at its end, with a blank record
  kDbRelateSkip = 106,   // a scan leaves it out
  kDbRelateStop = 107,   // kDbErrNoSlave, or kDbTerminate while `errOnRelate` is off
};

constexpr int kDbRelateRejected = 101;  // the master record is to be left out
constexpr int kDbRelateTreeDone = 2;    // of `relate4next`

// One table of a tree.
struct RELATE4 {
  LINK4 link;  // in its master's `slaves`
  int16_t type;
  int16_t errorAction;
  int16_t matchLength;  // how many bytes of the key must agree
  RELATE4* master;      // null at the top
  RELATESET4* set;
  ENV4* env;
  EXPR4* masterExpr;
  TAG4* tag;  // null: the expression gives a record number
  DATA4* data;
  LIST4 slaves;
  RECMAP4 candidates;  // the records that may satisfy the query

  bool lookedUp;      // its record belongs to its master's current one
  bool matched;       // the last look-up found a record
  RELATE4* scanning;  // the scan node below it whose matches are being walked
  int keyLength;
  char key[kDbMaxKeyLength];  // of the last look-up
};

// ---- The tree. Null on failure. New nodes are exact, and blank when a record is missing.

RELATE4* relate4init(DATA4* master);
RELATE4* relate4createSlave(RELATE4* master, DATA4* slave, const char* masterExpr, TAG4* slaveTag);
// Frees the whole tree of any node. Without `closeTables`, they may be closed already.
int relate4free(RELATE4* relate, int closeTables);

// The first two answer the value before, the third the length in force (the whole key for n < 1).
int relate4type(RELATE4* relate, int type);
int relate4errorAction(RELATE4* relate, int action);
int relate4matchLen(RELATE4* relate, int length);

// Moves the pointer on in pre-order: 1 down to a slave, 0 to a sibling, -n to a node n levels up,
// or kDbRelateTreeDone and null.
int relate4next(RELATE4** relate);
// The node of that table, at or below `relate`.
RELATE4* relate4locate(RELATE4* relate, const DATA4* table);
bool relate4bitmapHas(const RELATE4* relate, int32_t recNo);
// Makes every record of the tree a candidate again; answers whether that freed any memory.
bool relate4freeBitmaps(RELATE4* relate);

// ---- Look-ups. Each selects the node's tag in its table, and answers 0, kDbTerminate or an error.

// One slave; or a node and all below it. Both end a scan, so `relate4top` must come before a skip.
int relate4doOne(RELATE4* slave);
int relate4do(RELATE4* relate);
// These may also answer kDbRelateRejected. `direction` is a scan's: 1, -1, or 0 outside of one.
int relate4lookup(RELATE4* relate, int direction);
// Looks up the node and its masters, as far as that is still to do.
int relate4readUp(RELATE4* relate);

// ---- Scans, of the whole tree of any node. Without a sort they follow the master's selected tag.

// A null or empty text is none. Both may name any table of the tree, as in TEAMS->CITY.
int relate4querySet(RELATE4* relate, const char* query);
int relate4sortSet(RELATE4* relate, const char* sort);
// Allows skipping backwards.
int relate4skipEnable(RELATE4* relate, int enable);
// Ends the scan, as every change to the tree or to the three settings above does.
int relate4changed(RELATE4* relate);
// 1 if tags can narrow the query down, 0 if not, -1 if it does not compile.
int relate4optimizeable(RELATE4* relate);

// 0, kDbEof, kDbTerminate or an error. A skip past the start answers kDbBof, on the first record.
int relate4top(RELATE4* relate);
int relate4bottom(RELATE4* relate);
int relate4skip(RELATE4* relate, int32_t count);
// Not 0 once the scan has passed its last record.
int relate4eof(RELATE4* relate);
