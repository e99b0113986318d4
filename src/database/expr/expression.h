// dBase expressions, compiled once against a table and evaluated on its current record. Every value
// has a type and a fixed length. A result is valid until the next evaluation or compilation in the
// same environment, and need not be aligned.
#pragma once

struct DATA4;
struct DATA4FILE;
struct E4OP;
struct ENV4;
struct TAG4FILE;

enum ExprType4 : char {
  kDbText = 'C',
  kDbWideText = 'W',
  kDbNumberText = 'N',
  kDbNumber = 'n',     // double
  kDbDateText = 'D',   // CCYYMMDD
  kDbDayNumber = 'd',  // a julian day, as a double
  kDbLogical = 'L',    // int32_t, 1 or 0
  kDbInteger = 'I',    // int32_t
  kDbCurrency = 'Y',   // int64_t
  kDbDateTime = 'T',   // DATETIME4
};

// One block: this head, the entries, the constants and the source.
struct EXPR4 {
  E4OP* entries;  // in postfix order
  int entryCount;
  const char* source;
  const char* constants;
  int length;
  ExprType4 type;
  TAG4FILE* tagFile;  // whose key form its keys take, or null; a relation sets its slave's tag here
  DATA4* data;        // own fields are read from this handle's `record`, whatever that is just then
  DATA4FILE* dataFile;
  ENV4* env;
  int workLength;  // bytes of ENV4::expressionBuffer that an evaluation needs
  bool trims;
};

// Null on failure, which is reported unless `errOnExpression` is off. An expression for a tag may
// not name another table.
EXPR4* expr4parse(DATA4* table, const char* text, TAG4FILE* tagFile = nullptr);
// Null does nothing. The table may be closed already.
void expr4free(EXPR4* expr);
const char* expr4text(const EXPR4* expr);
// Binds the expression to another handle on the same data file.
int expr4context(EXPR4* expr, DATA4* table);

// Points `*result` at the unterminated value and answers its length, or an error.
int expr4vary(EXPR4* expr, const char** result);
// Evaluates only the sub-expression that ends at `entry`, and answers the environment's code.
int expr4execute(EXPR4* expr, int entry, const char** result);
int expr4entryType(const EXPR4* expr, int entry);

// 0 for a value that is neither number, date nor text. `expr4doubleOut` answers -1 below zero.
double expr4double(EXPR4* expr);
int expr4doubleOut(EXPR4* expr, double* out);
// 1, 0, or -1 on failure. The expression must be logical.
int expr4true(EXPR4* expr);
// The unterminated value of a text or date expression.
const char* expr4str(EXPR4* expr);

// Points `*key` at the value in the key form of `tagFile`, or else of the expression's own tag, and
// answers its length; -1 on failure. The key is terminated, and valid until the next one is made.
int expr4key(EXPR4* expr, const char** key, TAG4FILE* tagFile = nullptr);
int expr4keyLen(const EXPR4* expr);
// Whether it reads a field that may hold null, and whether one of those is null now.
bool expr4nullable(const EXPR4* expr);
bool expr4null(const EXPR4* expr);
