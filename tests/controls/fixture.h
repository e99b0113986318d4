// Controls.dll, loaded as the game loads it, and the surfaces that it draws.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/exports.h"
#include "controls/league_records.h"
#include "mkdata/formats/archive.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/source.h"
#include "support/runtime.h"
#include "support/scratch_drive.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

constexpr uint32_t kLeftButton = 1;
constexpr uint32_t kInk = 0xFF070724;
constexpr uint32_t kGreyInk = 0xFF423F53;
constexpr int kSmallFont = 3;
constexpr int kRegularFont = 4;

constexpr uint32_t At(int x, int y) { return uint32_t{uint16_t(y)} << 16 | uint16_t(x); }

// The right and bottom edges are outside.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;

  bool empty() const { return left == right; }
  bool operator==(const Box&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << box.left << ',' << box.top << " to " << box.right << ',' << box.bottom;
  }
};

// What was drawn, as 0xAARRGGBB.
struct Picture {
  int width, height;
  std::vector<uint32_t> pixels;

  uint32_t operator()(int x, int y) const { return pixels.at(y * width + x); }
  bool operator==(const Picture&) const = default;

  template <typename Predicate>
  Box Where(Predicate holds) const {
    Box box = {width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (holds((*this)(x, y)))
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                 std::max(box.bottom, y + 1)};
    return box.right ? box : Box{};
  }
  Box Of(uint32_t colour) const {
    return Where([=](uint32_t pixel) { return pixel == colour; });
  }
  Box Drawn() const {
    return Where([](uint32_t pixel) { return pixel != 0; });
  }
};

template <typename Record>
Record Make(int width, int height, uint32_t state, uint32_t style = 0) {
  Record record = {};
  record.width = width;
  record.height = height;
  record.state = state;
  record.style = style;
  return record;
}

class ControlsTest : public RuntimeTest {
 protected:
  ControlsTest() {
    // The writer of shape files asks the theme what to blend soft edges with.
    WriteScratchFile("theme.txt", "colour matte 141A30\n");
    mkdata::SetSourceFolder(ScratchFolder());
  }

  ~ControlsTest() override {
    if (!library_) return;
    controls.ReleaseControls();
    FreeLibrary(library_);
  }

  // The archives and settings must be in place by now.
  void Start() {
    CopyFromStage("Controls.dll");
    CopyFromStage("quillet.dll");
    library_ = LoadLibraryA("Controls.dll");
    ASSERT_TRUE(library_);
    ASSERT_STREQ(controls.Bind(library_), nullptr);
    ASSERT_EQ(controls.InitControls(&settings), 1);
  }

  // Into a new surface, which starts full of rubbish. A 16-bit one is widened as a driver would.
  template <typename Record>
  Picture Render(RenderFunction<Record>* render, Record& record, int depth = 32) {
    WINDOW* surface = record.surface = WINDOW_new(record.width, record.height, depth, 0);
    std::memset(surface->pixels, 0x5A, surface->pitch * surface->height);
    EXPECT_EQ(render(&record), 0);
    Picture picture = {surface->width, surface->height};
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        picture.pixels.push_back(ReadPixel(surface->address(x, y), depth));
    WINDOW_destroy(std::exchange(record.surface, nullptr));
    return picture;
  }

  template <typename Record, typename Measure>
  static std::pair<int, int> SizeOf(Measure measure, const Record& record) {
    std::pair size = {-1, -1};
    measure(&record, &size.first, &size.second);
    return size;
  }

  const SHAPE* Art(int id, const char* part) const {
    const HRSRC resource = FindResourceA(library_, std::to_string(id).c_str(), "RCDATA");
    return SHAPE_findentry(SHAPE_parsefile({resource->begin, resource->end}), part);
  }

  CONTROLSSETTINGS settings = {"logos", "plrdata", "update", "", "update", "kovtmlogo.fsh", 16};
  CONTROLSEXPORTS controls;

 private:
  static uint32_t ReadPixel(const uint8_t* pixel, int depth) {
    if (depth == 8) return *pixel;
    if (depth == 32) return LoadPixel<4>(pixel);
    const uint32_t value = LoadPixel<2>(pixel);
    const uint32_t red = (value >> 11) * 255 / 31;
    const uint32_t green = (value >> 5 & 63) * 255 / 63;
    return value ? 0xFF000000 | red << 16 | green << 8 | (value & 31) * 255 / 31 : 0;
  }

  HMODULE library_ = nullptr;
};

class StartedControlsTest : public ControlsTest {
 protected:
  void SetUp() override { Start(); }
};

// A grid and its columns. A cell reads as its column's title and its row: "B7".
struct Grid : KOVDGRIDDATA {
  Grid(int width, int height, uint32_t style, std::initializer_list<int> widths)
      : KOVDGRIDDATA(Make<KOVDGRIDDATA>(width, height, VOGRIDSTATE_VISIBLE, style)),
        column(widths.size()) {
    for (int column_width : widths) {
      VODGRIDCOLUMN& added = column[column_count];
      added.next = &column[(column_count + 1) % widths.size()];
      added.id = column_count;
      added.width = column_width;
      added.margin = 6;
      added.cell_font = added.header_font = kSmallFont;
      added.text_colour = added.header_text_colour = 0xFFF4F6FC;
      added.current_text_colour = kInk;
      added.current_highlight = 0xFFFFB02E;
      added.title[0] = 'A' + column_count++;
      added.cell_callback = CellName;
    }
    columns.last = &column.back();
    header_rows = 1;
    line_height = 14;
    row_gap = 1;
    visible_rows = height / 15 - 1;
    row_count = 40;
  }

  static const char* CellName(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int row) {
    auto& asked = static_cast<Grid*>(grid)->asked;
    return asked.emplace_back(column->title + std::to_string(row)).c_str();
  }

  std::vector<VODGRIDCOLUMN> column;
  std::vector<std::string> asked;
};
