// The rasteriser beside SDL's software renderer, which neither filters nor tests depth.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "support/loaded_driver.h"

namespace {

using namespace braxel;

constexpr int kWidth = 640, kHeight = 480, kTextureSide = 256;
constexpr int kTriangles = 10'000;
constexpr float kLeg = 14;

std::vector<uint16_t> Texels() {
  std::vector<uint16_t> texels(kTextureSide * kTextureSide);
  std::ranges::generate(texels, std::mt19937(1));
  return texels;
}

std::vector<BRAXELVERTEX> ScatteredTriangles() {
  std::mt19937 random(2);
  const auto below = [&](float top) { return std::uniform_real_distribution(0.f, top)(random); };
  std::vector<BRAXELVERTEX> vertices;
  for (int i = 0; i < kTriangles; ++i) {
    const float x = below(kWidth - kLeg), y = below(kHeight - kLeg), z = below(0.9f);
    const float u = below(0.9f), v = below(0.9f);
    for (const auto& [right, down] : {std::pair{0, 0}, {1, 0}, {0, 1}})
      vertices.push_back({x + right * kLeg, y + down * kLeg, z + below(0.01f), 0.5f + below(0.1f),
                          uint32_t(random()) | 0xFF000000, 0, u + right * 0.1f, v + down * 0.1f});
  }
  return vertices;
}

void BindFilteredTexture(LoadedDriver& driver, TextureFormat format) {
  const BRAXELTEXTURE texture = driver.talloc(kTextureSide, kTextureSide, format, PALETTE_NONE, 0);
  driver.tupdate(texture, Texels().data(), nullptr);
  driver.settexture(texture);
  driver.setstate(kFilter, 1);
}

void RasterOurs(benchmark::State& state) {
  LoadedDriver driver("braxd\\rastd6z");
  BindFilteredTexture(driver, TEXTURE_RGB_565);
  driver.setstate(kDepthBuffer, 1);
  const auto vertices = ScatteredTriangles();
  for (auto _ : state) {
    driver.clearwindow();
    driver.drawtrimesh(kTriangles, vertices.data(), nullptr);
  }
}

void RasterFourLayers(benchmark::State& state) {
  LoadedDriver driver("braxd\\rastd6z");
  BindFilteredTexture(driver, TEXTURE_ARGB_4444);
  const BRAXELVERTEX screen[] = {{0, 0, 0, 1, 0x80FFFFFF, 0, 0, 0},
                                 {kWidth, 0, 0, 1, 0xC0FF8040, 0, 2, 0},
                                 {kWidth, kHeight, 0, 1, 0x8040FF80, 0, 2, 2},
                                 {0, kHeight, 0, 1, 0xC08040FF, 0, 0, 2}};
  for (auto _ : state)
    for (int layer = 0; layer < 4; ++layer) driver.drawquadmesh(1, screen, nullptr);
}

void RasterSdl(benchmark::State& state) {
  SDL_Surface* const page =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565);
  SDL_Renderer* const renderer = SDL_CreateSoftwareRenderer(page);
  SDL_Texture* const texture = SDL_CreateTexture(
      renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STATIC, kTextureSide, kTextureSide);
  SDL_UpdateTexture(texture, nullptr, Texels().data(), kTextureSide * sizeof(uint16_t));
  std::vector<SDL_Vertex> vertices;
  for (const BRAXELVERTEX& v : ScatteredTriangles())
    vertices.push_back({{v.x, v.y},
                        {Uint8(v.colour >> 16), Uint8(v.colour >> 8), Uint8(v.colour), 255},
                        {v.u, v.v}});
  for (auto _ : state) {
    SDL_RenderClear(renderer);
    SDL_RenderGeometry(renderer, texture, vertices.data(), std::ssize(vertices), nullptr, 0);
    SDL_RenderFlush(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(page);
}

BENCHMARK(RasterOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(RasterFourLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(RasterSdl)->Unit(benchmark::kMillisecond);

}  // namespace
