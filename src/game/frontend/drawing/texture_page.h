// A texture that many shapes share, handed out in rectangles of cells.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

struct DTEX_Texture;

constexpr int kPagePixels = 256;
constexpr int kCellPixels = 4;
constexpr int kPageCells = kPagePixels / kCellPixels;

struct CellRect {
  int x, y, width, height;

  int area() const { return width * height; }
  bool operator==(const CellRect&) const = default;
};

class FETEXPAGE {
 public:
  DTEX_Texture* texture = nullptr;

  // Frees every cell.
  void Clear();

  // Only the two largest free rectangles are tried, so this may fail although there is room.
  std::optional<CellRect> Take(int width, int height);
  void Give(const CellRect& cells);

  int free_cells() const { return free_cells_; }

 private:
  int FreeRun(int x, int y) const;
  CellRect GrowDownwards(int x, int y) const;
  void Scan();

  std::array<uint64_t, kPageCells> used_ = {};  // a row in each word, a cell in each bit
  std::array<CellRect, 2> best_ = {};
  int free_cells_ = 0;
};
