#include "game/frontend/drawing/texture_page.h"

#include <algorithm>
#include <bit>

namespace {

uint64_t ColumnsOf(const CellRect& cells) { return ~uint64_t{0} >> (64 - cells.width) << cells.x; }

bool Contains(const CellRect& outer, const CellRect& inner) {
  return inner.x >= outer.x && inner.x + inner.width <= outer.x + outer.width &&
         inner.y >= outer.y && inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

void FETEXPAGE::Clear() {
  used_ = {};
  best_ = {CellRect{0, 0, kPageCells, kPageCells}, CellRect{}};
  free_cells_ = kPageCells * kPageCells;
}

std::optional<CellRect> FETEXPAGE::Take(int width, int height) {
  for (const CellRect& room : best_) {
    if (room.width < width || room.height < height) continue;
    const CellRect cells = {room.x, room.y, width, height};
    for (int y = cells.y; y < cells.y + height; ++y) used_[y] |= ColumnsOf(cells);
    free_cells_ -= cells.area();
    Scan();
    return cells;
  }
  return std::nullopt;
}

void FETEXPAGE::Give(const CellRect& cells) {
  for (int y = cells.y; y < cells.y + cells.height; ++y) used_[y] &= ~ColumnsOf(cells);
  free_cells_ += cells.area();
  Scan();
}

// How many cells are free from this one to the right.
int FETEXPAGE::FreeRun(int x, int y) const {
  return std::min(std::countr_zero(used_[y] >> x), kPageCells - x);
}

// Adds rows, narrowing as it must, for as long as that loses no area.
CellRect FETEXPAGE::GrowDownwards(int x, int y) const {
  CellRect room = {x, y, FreeRun(x, y), 1};
  for (int row = y + 1; row < kPageCells; ++row) {
    const CellRect taller = {x, y, std::min(room.width, FreeRun(x, row)), room.height + 1};
    if (taller.area() < room.area()) break;
    room = taller;
  }
  return room;
}

// Stops early wherever what is left of the page is too small to beat the second best.
void FETEXPAGE::Scan() {
  auto& [best, second] = best_ = {};
  for (int y = 0; y < kPageCells && second.area() < (kPageCells - y) * kPageCells; ++y) {
    for (int x = 0; x < kPageCells && second.area() < (kPageCells - x) * (kPageCells - y); ++x) {
      if (FreeRun(x, y) == 0) continue;
      const CellRect room = GrowDownwards(x, y);
      if (room.area() > best.area()) {
        second = best;
        best = room;
      } else if (room.area() > second.area() && !Contains(best, room)) {
        second = room;
      }
    }
  }
}
