#include "vaun/video/movie_screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"
#include "vaun/video/pvl_decoder.h"
#include "vaun/video/pvl_output.h"

using namespace braxel;

namespace {

constexpr int kTileSide = 64;
constexpr int kTileDepth = 16;

BRAXELVERTEX Corner(float x, float y, float u, float v) {
  return {x, y, 0.000001f, 0.98f, 0xFFFFFFFF, 0, u, v};
}

// Where a tile's row or column begins and ends, on the screen and in its texture.
struct Span {
  float from, to;
  float first_texel, last_texel;
};

// Filtering must not reach beyond the texels that the tile has, so it runs between their centres.
Span SpanOf(int start, int picture_size, int screen_size) {
  const int length = std::min(kTileSide, picture_size - start);
  const float scale = static_cast<float>(screen_size) / picture_size;
  return {start * scale, (start + length) * scale, 0.5f / kTileSide, (length - 0.5f) / kTileSide};
}

class MovieScreen {
 public:
  MovieScreen(int x, int y, int width, int height, const MovieOutput& output)
      : width_(width), height_(height), output_(output) {
    output_.braxel ? CutIntoTiles() : OpenOverlay(x, y);
  }
  ~MovieScreen();

  void Show(std::span<const uint8_t> picture);
  bool is_tiled() const { return output_.braxel; }

  std::vector<MemPtr<uint8_t>> buffers;

 private:
  struct Tile {
    int x, y;  // within the picture, once that is doubled
    BRAXELTEXTURE texture;
    BRAXELVERTEX corners[4];
  };

  void OpenOverlay(int x, int y);
  void CutIntoTiles();
  void DrawTiles(std::span<const uint8_t> picture);

  int width_;
  int height_;
  MovieOutput output_;
  WINDOW* tile_window_ = nullptr;
  std::vector<Tile> tiles_;
};

// Not destroyed at exit, which may come in the middle of a movie and closes the driver first.
MovieScreen* g_screen;

MovieScreen::~MovieScreen() {
  if (!output_.braxel) {
    PVL_CloseOverlay();
    return;
  }
  g_braxel.settexture(0);
  for (const Tile& tile : tiles_)
    if (tile.texture && g_braxel.tfree) g_braxel.tfree(tile.texture);
  if (tile_window_) WINDOW_destroy(tile_window_);
  if (g_bSoftDriver) RENDER_SetState(kPerspective, 1);
}

void MovieScreen::OpenOverlay(int x, int y) {
  g_braxel.window(kBackPage);
  g_braxel.setstate(kClearColour, 0);
  g_braxel.clearwindow();
  g_braxel.flushwindow();
  g_braxel.pageflip();
  PVL_OpenOverlay(x, y, width_, height_, output_.size_mode, output_.software_only);
}

void MovieScreen::CutIntoTiles() {
  tile_window_ = WINDOW_new(kTileSide, kTileSide, kTileDepth, MEM_defaultflags);
  if (!tile_window_) return;
  MEM_clear(tile_window_->pixels, tile_window_->offset(0, kTileSide));
  RENDER_SetState(kCull, kCullReversed);
  if (!g_bSoftDriver) RENDER_SetState(kFilter, 1);
  RENDER_SetState(kPerspective, 0);

  const int doubling = output_.size_mode == kPvlSameSize ? 1 : 2;
  for (int y = 0; y < height_ * doubling; y += kTileSide) {
    const auto [top, bottom, v0, v1] = SpanOf(y, height_ * doubling, DISPLAYINFO.screen_height);
    for (int x = 0; x < width_ * doubling; x += kTileSide) {
      const auto [left, right, u0, u1] = SpanOf(x, width_ * doubling, DISPLAYINFO.screen_width);
      tiles_.push_back({x,
                        y,
                        g_braxel.talloc(kTileSide, kTileSide, TEXTURE_RGB_565, PALETTE_NONE, 0),
                        {Corner(left, top, u0, v0), Corner(right, top, u1, v0),
                         Corner(right, bottom, u1, v1), Corner(left, bottom, u0, v1)}});
    }
  }
}

void MovieScreen::DrawTiles(std::span<const uint8_t> picture) {
  g_braxel.window(kBackPage);
  g_braxel.clearwindow();
  for (const Tile& tile : tiles_) {
    if (!tile.texture) continue;
    WINDOW_set(tile_window_);
    PVL_ConvertFrame(-tile.x, -tile.y, picture, width_, height_, output_.size_mode);
    g_braxel.tupdate(tile.texture, tile_window_->pixels, nullptr);
    g_braxel.settexture(tile.texture);
    g_braxel.drawquad(&tile.corners[0], &tile.corners[1], &tile.corners[2], &tile.corners[3]);
  }
  WINDOW_release();
  g_braxel.flushwindow();
  g_braxel.pageflip();
}

void MovieScreen::Show(std::span<const uint8_t> picture) {
  if (output_.braxel) return DrawTiles(picture);
  WINDOW_setscreen();
  PVL_ShowFrame(picture);
  WINDOW_release();
}

}  // namespace

bool initrender(int x, int y, int width, int height, int buffer_count, const MovieOutput& output) {
  if (buffer_count > kMostMovieBuffers) {
    ERROR_report("initrender - too many frame buffers specified\n");
    return false;
  }
  std::vector<MemPtr<uint8_t>> buffers(buffer_count);
  for (MemPtr<uint8_t>& buffer : buffers) {
    buffer.reset(static_cast<uint8_t*>(
        MEM_alloc("YUVBUF", PVL_PictureBytes(width, height), MEM_defaultflags)));
    if (buffer) continue;
    ERROR_report("initrender - out of memory\n");
    return false;
  }
  closerender();
  g_screen = new MovieScreen(x, y, width, height, output);
  g_screen->buffers = std::move(buffers);
  return true;
}

void closerender() { delete std::exchange(g_screen, nullptr); }

std::span<const MemPtr<uint8_t>> Movie_Buffers() { return g_screen->buffers; }

void Movie_ShowPicture(std::span<const uint8_t> picture) { g_screen->Show(picture); }

int Movie_OutputKind() {
  return g_screen && g_screen->is_tiled() ? kTiledMovieOutput : +PVL_OutputMode();
}
