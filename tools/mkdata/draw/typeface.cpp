#include "mkdata/draw/typeface.h"

#include "mkdata/encoding.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

class Library {
 public:
  Library() {
    if (FT_Init_FreeType(&library_) != 0) throw Error("error: FreeType does not start");
    for (const Row& row : ThemeRows("face")) {
      const std::string file = KOV_FONT_DIR "/" + row[2];
      if (FT_New_Face(library_, file.c_str(), 0, &faces_[row[1]]) != 0)
        row.Fail("cannot open " + file);
      DependOn(file);
    }
  }
  ~Library() { FT_Done_FreeType(library_); }

  FT_Face Find(const std::string& name) const {
    if (!faces_.contains(name)) throw Error("theme.txt: error: there is no face '" + name + "'");
    return faces_.at(name);
  }

 private:
  FT_Library library_ = nullptr;
  std::map<std::string, FT_Face> faces_;
};

}  // namespace

FT_Face Typeface(const std::string& name) {
  static const Library library;
  return library.Find(name);
}

const std::map<std::pair<char32_t, char32_t>, double>& KerningPairs() {
  static const auto pairs = [] {
    std::map<std::pair<char32_t, char32_t>, double> read;
    for (const Row& row : ThemeRows("kern"))
      for (char32_t first : DecodeUtf8(row[1]))
        for (char32_t second : DecodeUtf8(row[2])) read[{first, second}] = row.Real(3);
    return read;
  }();
  return pairs;
}

}  // namespace mkdata
