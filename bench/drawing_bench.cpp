// The 2D library at the size of the largest control, in the 32-bit windows that controls use.

#include <benchmark/benchmark.h>

#include "vaun/core/memory/memory.h"
#include "vaun/font/text_out.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 300;

void Drawing(benchmark::State& state, int art_depth, void (*draw)(const SHAPE* art)) {
  if (MEM_totalfree() == 0) MEM_startup();
  const MemPtr<SHAPE> art(SHAPE_create(kWidth, kHeight, art_depth, 0));
  MEM_fill8(art->pixels(), SHAPE_rowbytes(art.get()) * kHeight, 0x80);
  WINDOW* window = WINDOW_new(kWidth, kHeight, 32, 0);
  WINDOW_set(window);
  WINDOW_clear(0xFF102040);
  TEXT_setfont(FONTDESC_builtin());
  TEXT_shaderamp(0xFFFFFFFF, 0);
  for (auto _ : state) draw(art.get());
  TEXTOUT_exit();
  WINDOW_destroy(window);
}

void Clear(const SHAPE*) { WINDOW_clear(0xFF102040); }
void Keyed(const SHAPE* art) { SHAPE_draw(art, 0, 0); }
void Blended(const SHAPE* art) { SHAPE_drawblend(art, 0, 0); }
void Filtered(const SHAPE* art) { SHAPE_drawscaled(art, 0, 0, kWidth * 2, kHeight * 2); }

// About as much as a full grid holds.
void Text(const SHAPE*) {
  for (int y = 0; y < kHeight; y += 15) {
    TEXT_drawat("Player Name of Some Length  PG  82  36.5  21.4  .478  .391  .845  7.2  9.9", 4, y);
  }
}

BENCHMARK_CAPTURE(Drawing, Clear, 32, Clear);
BENCHMARK_CAPTURE(Drawing, Keyed, 32, Keyed);
BENCHMARK_CAPTURE(Drawing, KeyedIndexed, 8, Keyed);
BENCHMARK_CAPTURE(Drawing, Blended, 32, Blended);
BENCHMARK_CAPTURE(Drawing, Filtered, 32, Filtered);
BENCHMARK_CAPTURE(Drawing, Text, 32, Text);

}  // namespace
