#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "braxd/spans.h"
#include "braxd/texture.h"

namespace {

using braxd::Combining;
using braxd::Sampling;

constexpr int kWidth = 37, kHeight = 11;  // a row's last group lies partly past the edge

struct Page {
  std::vector<uint16_t> pixels;
  std::vector<float> depth;

  bool operator==(const Page&) const = default;
};

// A small primitive's spans: a few short ones on rows of their own, some at the page's left or
// right edge or on its last row, now and then one longer than eight pixels.
std::vector<braxd::Span> SmallSpans(std::mt19937& random) {
  std::vector<braxd::Span> spans;
  const int count = 2 + random() % 6;
  const int top = random() % (kHeight - count + 1);
  for (int y = top; y < top + count; ++y) {
    const int width = 1 + (random() % 8 ? random() % 4 : random() % 12);
    const int left = random() % 4 == 0   ? 0
                     : random() % 3 == 0 ? kWidth - width
                                         : random() % (kWidth - width + 1);
    spans.push_back({y, left, left + width});
  }
  return spans;
}

// Planes that change along both axes, so that a pixel shaded as if it lay on another row or
// column comes out otherwise.
braxd::Plane Across(std::mt19937& random, float at_origin, float step) {
  const auto spread = [&] { return step * (static_cast<int>(random() % 2001) - 1000) / 1000.f; };
  return {at_origin + spread() * 4, spread(), spread()};
}

// Random shadings of every kind that the fillers tell apart: flat or Gouraud, opaque or not, in
// perspective or flat, on a fixed level of several or each pixel on its own, keyed or not, with
// each depth test.
braxd::Shading RandomShading(std::mt19937& random, const braxd::Texture& texture) {
  braxd::Shading shading{};
  shading.origin_x = random() % kWidth;
  shading.origin_y = random() % kHeight;
  shading.perspective = random() % 3 != 0;
  shading.w = shading.perspective ? braxd::Plane{1, 0.03f, -0.05f} : braxd::Plane{1, 0, 0};
  shading.w.at_origin += (random() % 100) / 200.f;
  shading.z = Across(random, 0.5f, 0.02f);
  shading.u = Across(random, 4096, 300);
  shading.v = Across(random, 2048, 300);
  shading.gouraud = random() % 2;
  shading.opaque = random() % 2;
  shading.colour = random() % 3 ? 0xFFFFFFFF : static_cast<uint32_t>(random());
  shading.alpha = shading.opaque ? braxd::Plane{255, 0, 0} : Across(random, 160, 30);
  shading.red = Across(random, 128, 40), shading.green = Across(random, 128, 40);
  shading.blue = Across(random, 128, 40);
  shading.levels = texture.levels();
  shading.texels_per_pixel = 0.5f + random() % 64;
  const size_t levels = shading.levels.size();
  shading.level = random() % 4 == 0 ? braxd::kLevelOfEachPixel : random() % levels;
  constexpr uint32_t kLeastAlphas[] = {0, 1, 128};
  shading.least_alpha = kLeastAlphas[random() % 3];
  shading.test_depth = random() % 2;
  shading.write_depth = random() % 2;
  shading.pass_nearer_only = random() % 2;
  return shading;
}

// Pictures of several levels with clear, half clear and solid texels; of clear and solid ones
// only, which are also kept as they came; and of one level.
struct Pictures {
  braxd::Texture blended{32, 16, TEXTURE_ARGB_4444, PALETTE_NONE, 3};
  braxd::Texture keyed{32, 32, TEXTURE_ARGB_1555, PALETTE_NONE, 2};
  braxd::Texture single{16, 16, TEXTURE_ARGB_4444, PALETTE_NONE, 0};

  explicit Pictures(std::mt19937& random) {
    std::vector<uint16_t> texels(32 * 32 * 2);
    for (braxd::Texture* texture : {&blended, &keyed, &single}) {
      std::ranges::generate(texels, std::ref(random));
      texture->Update(texels.data(), nullptr);
    }
  }
};

// Spans packed eight pixels to a group whatever their rows give the pixels and depths that the
// same spans give along their rows, for every sampling and combining, and through both
// instruction sets, which give the same as each other.
TEST(PackedFill, GivesThePixelsAndDepthsOfTheSpansAlongTheirRows) {
  std::mt19937 random(17);
  const Pictures pictures(random);
  const braxd::Texture* const textures[] = {&pictures.blended, &pictures.keyed, &pictures.single};
  for (const Sampling sampling : {Sampling::kNone, Sampling::kPoint, Sampling::kBilinear}) {
    for (const Combining combining : {Combining::kReplace, Combining::kAlpha, Combining::kAdd}) {
      const braxd::SpanFiller fillers[] = {
          braxd::PortableSpanFiller(sampling, combining),
          braxd::PortablePackedFiller(sampling, combining),
          braxd::Avx2SpanFiller(sampling, combining),
          braxd::Avx2PackedFiller(sampling, combining),
      };
      for (int drawing = 0; drawing < 300; ++drawing) {
        const braxd::Texture& texture = *textures[random() % 3];
        braxd::Shading shading = RandomShading(random, texture);
        if (sampling == Sampling::kNone) shading.levels = {};
        const std::vector spans = SmallSpans(random);
        const bool is555 = random() % 2;
        Page before{std::vector<uint16_t>(kWidth * kHeight),
                    std::vector<float>(kWidth * kHeight + braxd::kLanes)};
        std::ranges::generate(before.pixels, std::ref(random));
        std::ranges::generate(before.depth, [&] { return (random() % 1000) / 1000.f; });

        std::vector<Page> pages;
        for (const braxd::SpanFiller fill : fillers) {
          if (!fill) continue;
          Page& page = pages.emplace_back(before);
          const braxd::Surface surface{reinterpret_cast<std::byte*>(page.pixels.data()),
                                       kWidth * 2,
                                       kWidth,
                                       kHeight,
                                       is555,
                                       page.depth.data()};
          fill(surface, shading, spans);
        }
        for (size_t other = 1; other < pages.size(); ++other)
          ASSERT_TRUE(pages[other] == pages[0])
              << "sampling " << int(sampling) << ", combining " << int(combining) << ", drawing "
              << drawing << ", filler " << other;
      }
    }
  }
}

// A Gouraud colour that replaces the page gives what the same colours blended at full alpha give,
// along every run from every column of a page, to its last one, and of a page narrower than a
// group, on both kinds of page, through every filler of both instruction sets; the rest of the
// row stays as it was.
TEST(PackedFill, AGouraudColourReplacesWhatItBlendedAtFullAlphaWouldGive) {
  std::mt19937 random(23);
  const braxd::SpanFiller blend = braxd::PortableSpanFiller(Sampling::kNone, Combining::kAlpha);
  const braxd::SpanFiller fillers[] = {
      braxd::PortableSpanFiller(Sampling::kNone, Combining::kReplace),
      braxd::PortablePackedFiller(Sampling::kNone, Combining::kReplace),
      braxd::Avx2SpanFiller(Sampling::kNone, Combining::kReplace),
      braxd::Avx2PackedFiller(Sampling::kNone, Combining::kReplace),
  };
  for (const int width : {kWidth, 5}) {
    for (const bool is555 : {false, true}) {
      for (int left = 0; left < width; ++left) {
        for (int right = left + 1; right <= width; ++right) {
          braxd::Shading shading{};
          shading.origin_x = random() % width, shading.origin_y = random() % kHeight;
          shading.gouraud = true;
          shading.alpha = {255, 0, 0};
          shading.red = Across(random, 128, 60), shading.green = Across(random, 128, 60);
          shading.blue = Across(random, 128, 60);
          const std::vector<braxd::Span> spans = {{1, left, right}, {2, left, right}};
          Page before{std::vector<uint16_t>(width * kHeight), {}};
          std::ranges::generate(before.pixels, std::ref(random));
          const auto draw = [&](braxd::SpanFiller fill) {
            Page page = before;
            fill({reinterpret_cast<std::byte*>(page.pixels.data()), width * 2, width, kHeight,
                  is555, nullptr},
                 shading, spans);
            return page;
          };
          const Page blended = draw(blend);
          for (const braxd::SpanFiller fill : fillers) {
            if (!fill) continue;
            ASSERT_TRUE(draw(fill) == blended)
                << "width " << width << ", 555 " << is555 << ", " << left << ".." << right;
          }
        }
      }
    }
  }
}

// Gouraud-shaded corners of full alpha give every pixel full alpha, as their plane gives it, when
// they blend or add, through every sampling and every filler of both instruction sets; corners of
// less alpha still give less.
TEST(PackedFill, GouraudCornersOfFullAlphaGiveWhatTheirAlphaPlaneGives) {
  std::mt19937 random(29);
  const Pictures pictures(random);
  for (const Sampling sampling : {Sampling::kNone, Sampling::kPoint, Sampling::kBilinear}) {
    for (const Combining combining : {Combining::kAlpha, Combining::kAdd}) {
      const braxd::SpanFiller fillers[] = {
          braxd::PortableSpanFiller(sampling, combining),
          braxd::PortablePackedFiller(sampling, combining),
          braxd::Avx2SpanFiller(sampling, combining),
          braxd::Avx2PackedFiller(sampling, combining),
      };
      int fainter[std::size(fillers)] = {};
      for (int drawing = 0; drawing < 60; ++drawing) {
        braxd::Shading shading = RandomShading(random, pictures.single);
        if (sampling == Sampling::kNone) shading.levels = {};
        shading.gouraud = true;
        shading.test_depth = shading.write_depth = false;
        const std::vector spans = SmallSpans(random);
        const bool is555 = random() % 2;
        const auto draw = [&](braxd::SpanFiller fill, float alpha, bool opaque) {
          Page page{std::vector<uint16_t>(kWidth * kHeight), {}};
          shading.alpha = {alpha, 0, 0};
          shading.opaque = opaque;
          fill({reinterpret_cast<std::byte*>(page.pixels.data()), kWidth * 2, kWidth, kHeight,
                is555, nullptr},
               shading, spans);
          return page.pixels;
        };
        for (size_t filler = 0; filler < std::size(fillers); ++filler) {
          const braxd::SpanFiller fill = fillers[filler];
          if (!fill) continue;
          const std::vector<uint16_t> full = draw(fill, 255.5f, true);
          ASSERT_EQ(full, draw(fill, 255.5f, false)) << int(sampling) << ' ' << drawing;
          // On a black page less alpha adds, or blends in, no more of any pixel.
          const std::vector<uint16_t> quarter = draw(fill, 64.5f, false);
          fainter[filler] += quarter != full;
          for (size_t pixel = 0; pixel < full.size(); ++pixel)
            ASSERT_LE(quarter[pixel] & 0x1F, full[pixel] & 0x1F) << pixel;
        }
      }
      for (size_t filler = 0; filler < std::size(fillers); ++filler)
        EXPECT_TRUE(!fillers[filler] || fainter[filler] > 0) << int(sampling) << ' ' << filler;
    }
  }
}

// A flat colour blended with depth, as a shadow is drawn, gives what the same colour gives
// modulating a white picture, which takes every group of eight through the general steps: with
// each depth test, written and not, in perspective and flat, with weights from none to full and
// each least alpha, along short and long spans from every side of the page, on both kinds of
// page and through every filler of both instruction sets.
TEST(PackedFill, AFlatColourBlendedWithDepthGivesWhatItGivesModulatingWhite) {
  std::mt19937 random(29);
  braxd::Texture white{8, 8, TEXTURE_ARGB_4444, PALETTE_NONE, 0};
  const std::vector<uint16_t> texels(8 * 8, 0xFFFF);
  white.Update(texels.data(), nullptr);
  const braxd::SpanFiller modulated =
      braxd::PortableSpanFiller(Sampling::kPoint, Combining::kAlpha);
  const braxd::SpanFiller fillers[] = {
      braxd::PortableSpanFiller(Sampling::kNone, Combining::kAlpha),
      braxd::PortablePackedFiller(Sampling::kNone, Combining::kAlpha),
      braxd::Avx2SpanFiller(Sampling::kNone, Combining::kAlpha),
      braxd::Avx2PackedFiller(Sampling::kNone, Combining::kAlpha),
  };
  constexpr uint32_t kAlphas[] = {0, 1, 0x40, 0x7F, 0x80, 0xC0, 0xFF};
  for (int drawing = 0; drawing < 400; ++drawing) {
    braxd::Shading shading = RandomShading(random, white);
    shading.gouraud = shading.opaque = false;
    shading.colour = kAlphas[random() % std::size(kAlphas)] << 24 | (random() & 0xFFFFFF);
    if (drawing % 4 == 0) shading.test_depth = shading.write_depth = shading.perspective = true;
    if (!shading.test_depth) shading.write_depth = true;  // one or the other, as a fill asks
    // Every other drawing lies at one depth, where some of the page lies already: only the test
    // that passes equal depths lets those pixels through.
    const bool level = drawing % 2 == 1;
    if (level) shading.w = {1, 0, 0}, shading.z = {0.5f, 0, 0};
    std::vector spans = SmallSpans(random);
    if (drawing % 3 == 0) spans.resize(1);
    const bool is555 = random() % 2;
    Page before{std::vector<uint16_t>(kWidth * kHeight),
                std::vector<float>(kWidth * kHeight + braxd::kLanes)};
    std::ranges::generate(before.pixels, std::ref(random));
    std::ranges::generate(before.depth, [&] {
      return level ? 0.25f * (1 + random() % 3) : (random() % 1000) / 1000.f;
    });
    const auto draw = [&](braxd::SpanFiller fill, const braxd::Shading& drawn) {
      Page page = before;
      fill({reinterpret_cast<std::byte*>(page.pixels.data()), kWidth * 2, kWidth, kHeight, is555,
            page.depth.data()},
           drawn, spans);
      return page;
    };
    const Page expected = draw(modulated, shading);
    shading.levels = {};
    for (const braxd::SpanFiller fill : fillers) {
      if (!fill) continue;
      ASSERT_TRUE(draw(fill, shading) == expected) << "drawing " << drawing;
    }
  }
}

}  // namespace
