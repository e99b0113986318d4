// Shape files: their directory, each shape with its palette and attached records, unpacked and
// converted to the depths that the game draws in.

#include "fuzz/fuzz.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/pixels/convert.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace {

void FreeCopy(const SHAPE* copy, const SHAPE* original) {
  if (copy && copy != original) MEM_free(const_cast<SHAPE*>(copy));
}

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_WriteFile("fuzz.fsh", input);
  SHAPEFILE* file = SHAPE_loadquiet("fuzz.fsh", 0);
  if (!file) return;
  for (int index = 0; index < SHAPE_count(file); ++index) {
    const SHAPE* shape = SHAPE_entry(file, index);
    if (!shape) continue;
    SHAPE_entryname(file, index, nullptr);
    SHAPE_clut(shape);
    SHAPE_attach7C(shape);
    SHAPE_attach6F(shape);
    for (const SHAPE* record = shape; record; record = SHAPE_next(record)) SHAPE_recordsize(record);
    const SHAPE* unpacked = SHAPE_unpack(shape);
    if (!unpacked) continue;
    for (const int depth : {16, 32}) FreeCopy(SHAPE_converttobpp(unpacked, depth), unpacked);
    FreeCopy(unpacked, shape);
  }
  MEM_free(file);
}
