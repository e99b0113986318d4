// A tag's description in its file, and the life of its record in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/index/tree.h"

namespace cdx {

constexpr int kMaxExpressionLength = 254;

struct TagHeader {
  int32_t root;
  int32_t freeHead;
  char version[4];  // big-endian
  uint16_t keyLength;
  uint8_t options;
  uint8_t signature;
  char unused[478];
  char collation[8];
  uint16_t descending;
  uint16_t expressionSizeCopy;
  uint16_t filterSize;  // the sizes count the terminators
  uint16_t zero;
  uint16_t expressionSize;
  char texts[kNodeSize];  // the key expression, then the filter
};
static_assert(sizeof(TagHeader) == kHeaderSize && offsetof(TagHeader, collation) == 494 &&
              offsetof(TagHeader, expressionSize) == 510);

// Running out of memory ends the program. Freeing writes nothing, and null does nothing.
TAG4FILE* NewTagFile(INDEX4FILE& indexFile, const char* name);
void FreeTagFile(TAG4FILE* tag);

// The option bit that goes with a unique code; 0 if it is none.
uint8_t UniqueOption(int code);
bool SupportsCodePage(const TAG4FILE& tag, int mark);
// Sets the pad byte and the null prefix from the expression, and answers the length of its keys.
int ChooseKeyForm(TAG4FILE& tag);

// Reads the header at `position`, which is outside input, and compiles its texts for `table`.
int ReadTag(TAG4FILE& tag, int32_t position, DATA4* table);
TagHeader HeaderOf(const TAG4FILE& tag);

}  // namespace cdx
