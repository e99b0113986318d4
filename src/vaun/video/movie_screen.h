// Puts a movie's pictures on the screen for as long as it lives. For whichever thread may draw.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "braxd/driver.h"

struct WINDOW;

struct MovieOutput {
  bool braxel;    // as textured tiles that fill the screen, not pixel for pixel
  int size_mode;  // a PvlSizeMode
  bool software_only;
};

class MovieScreen {
 public:
  static constexpr int kTiledOutput = 3;

  // Tiles take the card's memory: release the other textures first, and upload them afterwards.
  MovieScreen(int width, int height, const MovieOutput& output);
  ~MovieScreen();
  MovieScreen(const MovieScreen&) = delete;

  void Show(std::span<const uint8_t> picture);

  // kTiledOutput, or the decoder's PvlOutputMode.
  int OutputKind() const;

 private:
  struct Tile {
    int x, y;  // within the picture, once that is doubled
    BRAXELTEXTURE texture;
    BRAXELVERTEX corners[4];
  };

  void OpenOverlay();
  void CutIntoTiles();
  void DrawTiles(std::span<const uint8_t> picture);

  int width_;
  int height_;
  MovieOutput output_;
  WINDOW* tile_window_ = nullptr;
  std::vector<Tile> tiles_;
};
