// The layouts, the grounds of their navy frames, and the grids' column files.

#include "mkdata/formats/layout.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

// "layouts/toolbar.txt" gives "toolbar".
std::string Stem(const std::string& path) {
  const size_t start = path.rfind('/') + 1;
  return path.substr(start, path.rfind('.') - start);
}

// One colour, which is all that every driver shows alike.
Bytes Ground(int width, int height) {
  Canvas ground(width, height);
  ground.Cover(Themed("dusk").Mix(Themed("navy"), 0.45));
  return PictureFile(ground, Format::kIndexed);
}

}  // namespace

void BuildLayouts() {
  const LayoutNames names = ReadLayoutNames();
  for (const std::string& path : ListSources("layouts")) {
    const std::string name = Stem(path);
    if (path.starts_with("layouts/columns/")) {
      WriteData("layouts", name + ".gcd", EncodeColumns(ReadRows(path)));
      continue;
    }
    const Layout layout = EncodeLayout(name, ReadRows(path), names);
    WriteData("layouts", name + ".lay", ToBytes(layout.text));
    WriteHeader("layouts/" + name + ".h", layout.header);
    if (!layout.ground_file.empty())
      WriteData("miscfe", layout.ground_file, Ground(layout.width, layout.height));
  }
}

}  // namespace mkdata
