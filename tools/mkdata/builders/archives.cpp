// The archives that the game opens at start-up and that no other builder fills.

#include "mkdata/formats/archive.h"
#include "mkdata/output.h"
#include "mkdata/source.h"

namespace mkdata {

void BuildArchives() {
  for (const Row& row : ReadRows("archives.txt")) {
    row.ExpectSize(2);
    WriteData(row[0], row[1], Archive({}));
  }
}

}  // namespace mkdata
