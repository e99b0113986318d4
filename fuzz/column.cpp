// Column files, as a data grid reads back the widths that the player gave its columns.

#include "fuzz/fuzz.h"
#include "game/frontend/controls/column_file.h"

void FUZZ_Input(FuzzBytes input) {
  if (const auto columns = GCD_Decode(input)) {
    for (const GCDCOLUMN& column : *columns)
      FUZZ_Touch({reinterpret_cast<const uint8_t*>(&column), sizeof column});
  }
}
