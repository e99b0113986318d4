// The resources of the font library.

#include "mkdata/formats/font_file.h"
#include "mkdata/output.h"
#include "mkdata/theme.h"

namespace mkdata {

void BuildFonts() {
  for (const Row& font : ThemeRows("font")) {
    font.ExpectSize(6);
    WriteWorkFile(font[1], FontDescription(font));
    WriteWorkFile(font[2], KerningTable(font));
  }
}

}  // namespace mkdata
