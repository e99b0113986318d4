#include "mkdata/draw/copy.h"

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
};

const LineStyle& StyleOf(const Row& row) {
  for (const LineStyle& style : kStyles)
    if (row[1] == style.name) return style;
  row.Fail("unknown style '" + row[1] + "'");
}

}  // namespace

void DrawCopy(Canvas& canvas, const std::string& picture, double x, double top, double width,
              double align) {
  double baseline = top;
  for (const Row& row : ReadRows("pictures.txt", Split::kBars)) {
    if (row[0] != picture) continue;
    row.ExpectSize(3);
    const LineStyle& line = StyleOf(row);
    const TextStyle style = {line.face, line.size, align, line.tracking};
    if (TextWidth(row[2], style) > width) row.Fail("the line is too wide for the picture");
    baseline += line.drop;
    canvas.Text(row[2], x, baseline, style).Fill(Themed(line.colour));
  }
}

}  // namespace mkdata
