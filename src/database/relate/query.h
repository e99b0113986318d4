// The query of a relation. Where it compares the key of one of the master's tags with constants, a
// walk through that tag finds the candidates before any record is read.
#pragma once

#include <cstdint>
#include <vector>

struct EXPR4;
struct RELATE4;

struct QUERY4 {
  // An operand of the outermost .AND., or else the whole expression.
  struct Condition {
    int entry;                        // where it ends
    std::vector<RELATE4*> relations;  // whose records it reads
    bool enforced;                    // every candidate satisfies it
  };

  RELATE4* top;
  EXPR4* expr;
  std::vector<Condition> conditions;  // in the order in which they are tested
  uint32_t changeCount;               // of the master's data file when the candidates were found
};

// An expression over the tables of the tree; null after kDbErrRelate is reported.
EXPR4* relate4compile(RELATE4* top, const char* text);

// Replaces the expression. 0 or kDbErrRelate.
int query4compile(QUERY4* query, const char* text);
// Notes the conditions, and gives the top node its candidates. After -1 the query still works.
int query4prepare(QUERY4* query);
// Puts the conditions that need the fewest tables first.
int query4order(QUERY4* query);
// Undoes `query4prepare`.
void query4discard(QUERY4* query);
bool query4hasRanges(const QUERY4* query);

// Whether the master table was written to since its candidates were found. If so,
// `query4checkBitmap` makes every record a candidate again.
bool query4isStale(const QUERY4* query);
void query4checkBitmap(QUERY4* query);
// Whether the composite record satisfies the query: 1, 0, kDbTerminate, or -1 on failure.
int query4test(QUERY4* query);
