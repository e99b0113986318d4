#include "mkdata/theme.h"

#include <map>
#include <optional>

namespace mkdata {
namespace {

std::optional<Colour> ParseHex(const std::string& text) {
  if (text.size() != 6 || text.find_first_not_of("0123456789ABCDEFabcdef") != text.npos)
    return std::nullopt;
  return Rgb(std::stoul(text, nullptr, 16));
}

std::map<std::string, Colour> ReadColours() {
  std::map<std::string, Colour> colours;
  for (const Row& row : ThemeRows("colour")) {
    row.ExpectSize(3);
    const std::optional<Colour> colour = ParseHex(row[2]);
    if (!colour) row.Fail("'" + row[2] + "' is not of the form RRGGBB");
    if (!colours.emplace(row[1], *colour).second) row.Fail("'" + row[1] + "' is defined twice");
  }
  return colours;
}

std::optional<Colour> FindColour(const std::string& name) {
  static const std::map<std::string, Colour> colours = ReadColours();
  const auto found = colours.find(name);
  return found != colours.end() ? found->second : ParseHex(name);
}

}  // namespace

Colour Themed(const std::string& name) {
  const std::optional<Colour> colour = FindColour(name);
  if (!colour) throw Error("theme.txt: error: the art needs a colour '" + name + "'");
  return *colour;
}

Colour ColourField(const Row& row, size_t index) {
  const std::optional<Colour> colour = FindColour(row[index]);
  if (!colour) row.Fail("unknown colour '" + row[index] + "'");
  return *colour;
}

std::vector<Row> ThemeRows(const std::string& kind) {
  std::vector<Row> rows;
  for (const Row& row : ReadRows("theme.txt")) {
    if (row[0] == kind)
      rows.push_back(row);
    else if (row[0] != "colour" && row[0] != "game" && row[0] != "face" && row[0] != "font" &&
             row[0] != "kern")
      row.Fail("unknown kind of row '" + row[0] + "'");
  }
  return rows;
}

}  // namespace mkdata
