#include "mkdata/draw/copy.h"

#include <vector>

#include "mkdata/theme.h"

namespace mkdata {
namespace {

struct LineStyle {
  const char* name;
  const char* face;
  double size;
  double tracking;
  double drop;  // from the baseline before
  const char* colour;
};

constexpr LineStyle kStyles[] = {
    {"kicker", "bold", 15, 3, 24, "amber"}, {"head", "display", 48, 0, 48, "paper"},
    {"lead", "medium", 18, 0, 40, "paper"}, {"body", "medium", 18, 0, 25, "paper"},
    {"note", "regular", 15, 0, 38, "mist"}, {"small", "regular", 15, 0, 21, "mist"},
    {"hint", "bold", 14, 0, 0, "mist"},
};

const LineStyle& StyleOf(const Row& row) {
  for (const LineStyle& style : kStyles)
    if (row[1] == style.name) return style;
  row.Fail("unknown style '" + row[1] + "'");
}

constexpr size_t kEnglishField = 2;

std::vector<Row> RowsOf(const std::string& picture) {
  std::vector<Row> rows;
  for (Row& row : ReadRows("pictures.txt", Split::kBars)) {
    if (row[0] != picture) continue;
    row.ExpectSize(kEnglishField + kCopyLanguages);
    rows.push_back(std::move(row));
  }
  return rows;
}

const std::string& TextOf(const Row& row, int language) {
  const std::string& text = row[kEnglishField + language];
  return text == "=" ? row[kEnglishField] : text;
}

}  // namespace

std::string LanguageFolder(int language) {
  constexpr const char* kFolders[kCopyLanguages] = {"", "GERMAN/", "FRENCH/", "SPANISH/",
                                                    "ITALIAN/"};
  return kFolders[language];
}

void DrawCopy(Canvas& canvas, const std::string& picture, int language, double x, double top,
              double width, double align) {
  double baseline = top;
  for (const Row& row : RowsOf(picture)) {
    const LineStyle& line = StyleOf(row);
    const TextStyle style = {line.face, line.size, align, line.tracking};
    const std::string& text = TextOf(row, language);
    if (TextWidth(text, style) > width) row.Fail("'" + text + "' is too wide for the picture");
    baseline += line.drop;
    canvas.Text(text, x, baseline, style).Fill(Themed(line.colour));
  }
}

std::string CopyLine(const std::string& picture, int language) {
  const std::vector<Row> rows = RowsOf(picture);
  if (rows.size() != 1) throw Error("pictures.txt: error: " + picture + " must have one line");
  return TextOf(rows[0], language);
}

}  // namespace mkdata
