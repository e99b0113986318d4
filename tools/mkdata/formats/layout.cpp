#include "mkdata/formats/layout.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

#include "controls/records.h"
#include "game/frontend/controls/column_file.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/layout.h"
#include "mkdata/formats/layout_words.h"
#include "mkdata/formats/text_table.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr int kHighestIndex = 999;
constexpr int kUsualLineHeight = 18;

struct Box {
  int x, y, width, height;
};

// A frame or an object, as its section of the file will describe it.
struct Item {
  int type = LAYMANOBJ_PLACE;
  Box box = {};
  uint32_t style = 0;
  std::string settings;
};

std::string Line(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + std::string(value) + "\r\n";
}

std::string Line(std::string_view key, int value) { return Line(key, std::to_string(value)); }

template <typename Named>
std::string NamesOf(const std::vector<Named>& list) {
  std::string names;
  for (const Named& entry : list) names += " " + std::string(entry.name);
  return names.empty() ? " none" : names;
}

template <typename Named>
const Named& Find(const Row& row, const std::vector<Named>& list, const std::string& name,
                  const std::string& what) {
  const auto found = std::ranges::find(list, name, &Named::name);
  if (found == list.end())
    row.Fail("'" + name + "' is no " + what + "; there are:" + NamesOf(list));
  return *found;
}

uint32_t Number(const Row& row, std::string_view digits, int base = 10) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value, base);
  if (error != std::errc() || end != digits.end())
    row.Fail("'" + std::string(digits) + "' is not a whole number");
  return value;
}

// FOLDER/FILE or FOLDER/FILE:FRAME
std::string ShapeLines(const Row& row, std::string_view suffix, std::string_view value) {
  const size_t slash = value.find('/');
  const size_t colon = std::min(value.find(':'), value.size());
  if (slash >= colon) row.Fail("a shape is FOLDER/FILE or FOLDER/FILE:FRAME");
  const std::string ending(suffix);
  return Line("SHAPE_vpath" + ending, value.substr(0, slash)) +
         Line("SHAPE_file" + ending, value.substr(slash + 1, colon - slash - 1)) +
         Line("SHAPE_startID" + ending,
              colon < value.size() ? Number(row, value.substr(colon + 1)) : 0);
}

std::string SettingLines(const Row& row, const Setting& setting, const std::string& value,
                         const LayoutNames& names) {
  switch (setting.value) {
    case Value::kTextKey:
      if (!names.text_keys.contains(value)) row.Fail("no text table has the key '" + value + "'");
      return Line(setting.key, value);
    case Value::kFont:
      if (LayoutFont(value).empty()) row.Fail("'" + value + "' is no font");
      return Line(setting.key, LayoutFont(value));
    case Value::kColour:
      if (!names.colours.contains("COLOUR_" + value)) row.Fail("the theme has no COLOUR_" + value);
      return Line(setting.key, "COLOUR_" + value);
    case Value::kNumber: return Line(setting.key, Number(row, value));
    case Value::kThumbText:
      if (value != "number" && value != "percentage")
        row.Fail("a thumb shows a number or percentage");
      return Line(setting.key, static_cast<int>(value == "number" ? ThumbText::kNumber
                                                                  : ThumbText::kPercentage));
    case Value::kShape: break;
  }
  return ShapeLines(row, setting.key, value);
}

// Reads the place at field `first`, and the words and settings behind it.
Item ReadItem(const Row& row, size_t first, const ObjectKind& kind, const LayoutNames& names) {
  Item item;
  item.type = kind.type;
  item.box = {row.Int(first, -kFrontEndWidth, kFrontEndWidth),
              row.Int(first + 1, -kFrontEndHeight, kFrontEndHeight),
              row.Int(first + 2, 0, kFrontEndWidth), row.Int(first + 3, 0, kFrontEndHeight)};

  const std::string of_kind = " of " + std::string(kind.name);
  std::map<std::string_view, std::string> given;
  for (size_t field = first + 4; field < row.size(); ++field) {
    const std::string& word = row[field];
    if (const size_t equals = word.find('='); equals != std::string::npos) {
      const Setting& setting =
          Find(row, kind.settings, word.substr(0, equals), "setting" + of_kind);
      if (!given.emplace(setting.name, word.substr(equals + 1)).second)
        row.Fail(std::string(setting.name) + " is given twice");
      item.style |= setting.bits;
    } else if (word.starts_with("0x")) {
      item.style |= Number(row, std::string_view(word).substr(2), 16);
    } else {
      item.style |= Find(row, kind.words, word, "word" + of_kind).bits;
    }
  }
  if (kind.one_of && !(item.style & kind.one_of))
    row.Fail("this would not show without a word for its look:" + NamesOf(kind.words));

  for (const Setting& setting : kind.settings) {
    if (!setting.usual.empty()) given.emplace(setting.name, setting.usual);
    if (given.contains(setting.name))
      item.settings += SettingLines(row, setting, given[setting.name], names);
  }
  if (item.type == LAYMANOBJ_BUTTON && (item.style & VOBUTTONSTYLE_OWNART))
    item.settings += Line("use_custom_shape", 1);
  return item;
}

// An anchor may reach out of its frame, since a list is a window of its own.
void CheckInside(const Row& row, const Item& object, const Box& frame) {
  const Box& box = object.box;
  if (object.type != LAYMANOBJ_PLACE &&
      (box.x < 0 || box.y < 0 || box.x + box.width > frame.width ||
       box.y + box.height > frame.height))
    row.Fail("this reaches out of the frame");
}

// In index order, with empty places for the indexes that the source leaves out.
std::vector<Item> ReadObjects(std::span<const Row> rows, const Box& frame,
                              const LayoutNames& names) {
  std::vector<Item> objects;
  std::set<size_t> taken;
  for (const Row& row : rows) {
    const size_t index = row.Int(0, 0, kHighestIndex);
    if (!taken.insert(index).second) row.Fail("object " + row[0] + " is described twice");
    objects.resize(std::max(objects.size(), index + 1));
    objects[index] = ReadItem(row, 2, Find(row, ObjectKinds(), row[1], "kind of object"), names);
    CheckInside(row, objects[index], frame);
  }
  return objects;
}

// The 3D drivers reduce a panel's picture to two colours, so a dialog's edges are objects.
void AddDialogEdges(std::vector<Item>& objects, int width, int height) {
  const std::pair<Box, const char*> edges[] = {{{0, 0, width, 3}, "COLOUR_TEXT3"},
                                               {{0, 3, 1, height - 4}, "COLOUR_BLUE2000"},
                                               {{width - 1, 3, 1, height - 4}, "COLOUR_BLUE2000"},
                                               {{0, height - 1, width, 1}, "COLOUR_BLUE2000"}};
  for (const auto& [box, colour] : edges)
    objects.push_back({LAYMANOBJ_LINE, box, VORECTSTYLE_FILLED, Line("colour", colour)});
}

// A layout's objects are named in its source by lower-case words and digits joined by underscores,
// as in "away_logo", and in C++ as constants such as kAwayLogo.
bool IsName(std::string_view name) {
  const auto fits = [](char letter) {
    return std::islower(letter) || std::isdigit(letter) || letter == '_';
  };
  return !name.empty() && std::islower(name.front()) && !name.ends_with('_') &&
         name.find("__") == std::string_view::npos && std::ranges::all_of(name, fits);
}

std::string ConstantOf(std::string_view name) {
  std::string constant = "k";
  bool word_begins = true;
  for (char letter : name) {
    if (letter != '_') constant += word_begins ? static_cast<char>(std::toupper(letter)) : letter;
    word_begins = letter == '_';
  }
  return constant;
}

bool IsKind(std::string_view word) {
  return std::ranges::find(ObjectKinds(), word, &ObjectKind::name) != ObjectKinds().end();
}

struct ObjectName {
  int index;
  std::string constant;
};

// Takes each object's name out of its row, which then reads as its index, its kind and the rest.
std::vector<ObjectName> TakeNames(std::span<Row> rows) {
  std::vector<ObjectName> names;
  std::set<std::string> constants;
  for (Row& row : rows) {
    // Without a name the kind would come second, and a place third.
    if (IsKind(row[1]) && !(row.size() > 2 && IsKind(row[2]))) row.Fail("this object has no name");
    if (!IsName(row[1]))
      row.Fail("'" + row[1] + "' is no name; a name is lower-case words and digits joined by _");
    ObjectName& entry = names.emplace_back(row.Int(0, 0, kHighestIndex), ConstantOf(row[1]));
    if (!constants.insert(entry.constant).second)
      row.Fail("another object is named '" + row[1] + "' or so alike that C++ would not tell");
    row.fields.erase(row.fields.begin() + 1);
  }
  return names;
}

std::string Header(const std::string& layout, std::vector<ObjectName> names) {
  std::ranges::sort(names, {}, &ObjectName::index);
  const std::string space = "layouts::" + layout;
  std::string text = "// The objects of " + layout + ".lay, as data/layouts/" + layout +
                     ".txt names them. Made by mkdata.\n#pragma once\n\nnamespace " + space +
                     " {\n\nenum Object : int {\n";
  for (const ObjectName& entry : names)
    text += "  " + entry.constant + " = " + std::to_string(entry.index) + ",\n";
  return text + "};\n\n}  // namespace " + space + "\n";
}

std::string Section(size_t number, const std::string& identity, const Item& item) {
  return "[item" + std::to_string(number) + "]\r\n" + identity + Line("xpos", item.box.x) +
         Line("ypos", item.box.y) + Line("width", item.box.width) +
         Line("height", item.box.height) + Line("style", item.style) + item.settings + "\r\n";
}

}  // namespace

LayoutNames ReadLayoutNames() {
  LayoutNames names;
  for (const Row& row : ThemeRows("game")) names.colours.insert(row[1]);
  for (const auto& [table, rows] : ReadTextTables())
    for (const Row& row : rows) names.text_keys.insert(row[0]);
  return names;
}

Layout EncodeLayout(const std::string& name, std::vector<Row> rows, const LayoutNames& names) {
  DropComments(rows);
  if (rows.size() < 2) throw Error("the layout " + name + " needs a frame and an object");
  if (rows[0][0] != "frame") rows[0].Fail("a layout begins with its frame");
  if (!IsName(name) || name.find('_') != std::string::npos)
    throw Error("the layout " + name + " needs a name of lower-case letters and digits");

  Layout layout;
  layout.header = Header(name, TakeNames(std::span(rows).subspan(1)));
  Item frame = ReadItem(rows[0], 1, FrameKind(), names);
  std::vector<Item> objects = ReadObjects(std::span(rows).subspan(1), frame.box, names);

  layout.width = frame.box.width;
  layout.height = frame.box.height;
  if ((frame.style & VOPANELSTYLE_TEXTURED) && frame.settings.empty()) {
    layout.ground_file = name + "_ground.fsh";
    frame.settings = ShapeLines(rows[0], "", "miscfe/" + layout.ground_file);
    if (frame.style & VOPANELSTYLE_MODAL) AddDialogEdges(objects, layout.width, layout.height);
  }

  layout.text = Section(0, Line("number_items", objects.size()), frame);
  for (size_t index = 0; index < objects.size(); ++index) {
    // The game numbers the objects by sorting these as text.
    char ident[24];
    std::snprintf(ident, sizeof ident, "OBJECT%04zu", index);
    const Item& object = objects[index];
    layout.text += Section(index + 1, Line("IDENT", ident) + Line("kovtype", object.type), object);
  }
  return layout;
}

Bytes EncodeColumns(std::vector<Row> rows) {
  DropComments(rows);
  std::vector<GCDCOLUMN> columns;
  for (const Row& row : rows) {
    if (row.size() != 3) row.ExpectSize(2);
    GCDCOLUMN& column = columns.emplace_back();
    column.id = row.Int(0, -kLargestColumnSize, kLargestColumnSize);
    column.width = row.Int(1, 0, kFrontEndWidth);
    column.line_height = row.size() == 3 ? row.Int(2, 1, kFrontEndHeight) : kUsualLineHeight;
  }
  return GCD_Encode(columns);
}

}  // namespace mkdata
