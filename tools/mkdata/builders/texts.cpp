// The text tables.

#include "mkdata/formats/text_table.h"
#include "mkdata/output.h"

namespace mkdata {

void BuildTexts() {
  constexpr size_t kGlobalRows = 1000;
  constexpr size_t kLocalRows = 1500;
  const SameAsEnglish same = ReadSameAsEnglish();
  for (const auto& [name, rows] : ReadTextTables()) {
    const size_t most_rows = name == "global" ? kGlobalRows : kLocalRows;
    WriteData("csv", name + ".csv", ToBytes(EncodeTextTable(rows, most_rows, same)));
  }
}

}  // namespace mkdata
