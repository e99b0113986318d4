#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <random>

#include "platform/clock.h"
#include "platform/process.h"
#include "vaun/core/algorithms/bytes.h"
#include "vaun/core/algorithms/crc.h"
#include "vaun/core/algorithms/int64.h"
#include "vaun/core/algorithms/random.h"
#include "vaun/core/algorithms/sort.h"
#include "vaun/core/colour/palette_convert.h"
#include "vaun/core/colour/ramp.h"
#include "vaun/core/machine/cpu.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/machine/system.h"
#include "vaun/core/text/text_reader.h"
#include "vaun/core/threads/list.h"

namespace {

using testing::ElementsAre;

struct Node {
  Node* next;
  uint32_t key;
  char name;
};

Node& AsNode(void* node) { return *static_cast<Node*>(node); }

class ListTest : public testing::Test {
 protected:
  ListTest() {
    LIST_init(
        &list, [](void* node, void*) { return AsNode(node).key; }, nullptr);
    for (Node& node : nodes) LIST_insertsorted(&list, &node);
  }
  ~ListTest() override { LIST_destroy(&list); }

  // Also checks the count and the tail.
  std::string Names() {
    std::string names;
    Node* last = nullptr;
    for (auto* node = static_cast<Node*>(list.head); node; node = node->next) {
      names += node->name;
      last = node;
    }
    EXPECT_EQ(list.tail, last);
    EXPECT_EQ(LIST_count(&list), std::ssize(names));
    return names;
  }

  LIST list;
  Node nodes[4] = {{nullptr, 5, 'a'}, {nullptr, 3, 'b'}, {nullptr, 5, 'c'}, {nullptr, ~0u, 'd'}};
};

TEST_F(ListTest, IsSearchedByKeyAndPosition) {
  EXPECT_EQ(Names(), "bcad");
  EXPECT_EQ(LIST_headkey(&list), 3);
  EXPECT_EQ(LIST_findkey(&list, 5), &nodes[2]);
  EXPECT_EQ(LIST_findkey(&list, 4), nullptr);
  EXPECT_EQ(LIST_indexof(&list, &nodes[0]), 2);
  EXPECT_EQ(LIST_nth(&list, 4), nullptr);
  EXPECT_EQ(LIST_find(
                &list, [](void* node, void*) -> int { return AsNode(node).name == 'a'; }, nullptr),
            &nodes[0]);
}

TEST_F(ListTest, KeepsHeadTailAndCountThroughRemovals) {
  EXPECT_EQ(LIST_removeafter(&list, &nodes[2], 2), &nodes[3]);
  EXPECT_FALSE(LIST_remove(&list, &nodes[3]));
  EXPECT_EQ(LIST_indexof(&list, &nodes[3]), -1);
  EXPECT_EQ(Names(), "bca");
  LIST_pushfront(&list, LIST_popback(&list));
  LIST_pushback(&list, LIST_removenth(&list, 1));
  EXPECT_EQ(Names(), "acb");
  EXPECT_EQ(LIST_removekey(&list, 5), &nodes[0]);
  EXPECT_EQ(nodes[0].next, nullptr);
  EXPECT_EQ(LIST_findremove(&list, nullptr, nullptr), &nodes[2]);
  EXPECT_EQ(LIST_popfront(&list), &nodes[1]);
  EXPECT_EQ(Names(), "");
  list.flags &= ~kListChanged;
  EXPECT_EQ(LIST_popback(&list), nullptr);
  EXPECT_TRUE(list.flags & kListChanged);
  EXPECT_EQ(LIST_headkey(&list), -1);
}

TEST_F(ListTest, AWalkStopsOnARefusalOrAChange) {
  EXPECT_EQ(LIST_foreach(
                &list, [](void*, void*) { return 1; }, nullptr),
            -1);
  EXPECT_EQ(LIST_foreach(
                &list, [](void* node, void* stop) -> int { return node != stop; }, &nodes[2]),
            2);
  const auto remove = [](void* node, void* from) -> int {
    return LIST_remove(static_cast<LIST*>(from), node);
  };
  EXPECT_EQ(LIST_foreachlocked(&list, remove, &list), 1);
}

TEST_F(ListTest, SortsStably) {
  LIST_sort(&list,
            [](void* node, void* other) { return AsNode(node).key > AsNode(other).key ? -1 : 0; });
  EXPECT_EQ(Names(), "dcab");
}

TEST(Bytes, AreReadAndWrittenInBothOrders) {
  uint8_t bytes[7] = {};
  EXPECT_EQ(BYTES_putle(BYTES_putbe(bytes, 0xAABBCC, 3), 0x11AABBCC, 9), bytes + 7);
  EXPECT_EQ(BYTES_putbe(bytes, 1, -1), bytes);
  EXPECT_THAT(bytes, ElementsAre(0xAA, 0xBB, 0xCC, 0xCC, 0xBB, 0xAA, 0x11));
  EXPECT_EQ(BYTES_getbe(bytes, 2), 0xAABBu);
  EXPECT_EQ(BYTES_getle(bytes + 1, 4), 0xBBCCCCBBu);
}

TEST(FixedPoint, TruncatesTowardZeroAndNeverTraps) {
  int32_t remainder;
  EXPECT_EQ(FIX_div16(-1, 3, &remainder), -21845);
  EXPECT_EQ(remainder, -1);
  EXPECT_EQ(FIX_muldiv(2'000'000'000, -3, 4), -1'500'000'000);
  EXPECT_EQ(FIX_muldiv(1, 1, 0), 0);
  EXPECT_EQ(INT64_sdiv(std::numeric_limits<int64_t>::min(), -1), 0);
  EXPECT_EQ(INT64_umod(0x1'0000'0001, 7), 5u);
}

TEST(KnownAnswers, OfTheRandomNumbersAndTheChecksum) {
  RANDOM_seed(0);
  for (uint32_t expected : {0x559A51EDu, 0x274EA7F5u, 0xE827F7E0u, 0x76B65632u}) {
    EXPECT_EQ(RANDOM_next(), expected);
  }
  RANDOM_seed(1);
  EXPECT_EQ(RANDOM_next(), 0x559A51F3u);
  EXPECT_EQ(CRC_calc16("abc", 3), 0x535A);
  EXPECT_EQ(CRC_calc16(nullptr, -1), 0xFBEA);
}

TEST(Processor, ClocksAreRoundedAndSaturate) {
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},
                                               {89'600'000, 90'000'000},
                                               {132'500'000, 133'000'000},
                                               {449'700'000, 450'000'000},
                                               {kMost, kMost}};
  for (const auto& [measured, nominal] : cases) EXPECT_EQ(CPU_nominalclock(measured), nominal);
}

#ifdef __x86_64__
TEST(Processor, IsIdentifiedWithOverrides) {
  ENV_set("ISKNI", "0");
  EXPECT_GT(CPU_identify(), 100'000'000);
  EXPECT_TRUE(DISPLAYINFO.processor.mmx);
  EXPECT_FALSE(DISPLAYINFO.processor.simd);
  SetEnvironmentVariableA("ISKNI", nullptr);
}

// Tests run the game's clock fast or stop it; the processor's speed is the host's all the same.
TEST(Processor, IsTimedByTheHostWhateverTheGamesClockDoes) {
  const double real = CPU_measuretsc();
  ASSERT_GT(real, 100'000'000);
  for (double speed : {0.0, 8.0}) {
    platform::SetClockSpeed(speed);
    EXPECT_NEAR(CPU_measuretsc() / real, 1, 0.25) << "at clock speed " << speed;
  }
  platform::SetClockSpeed(1);
}
#endif

TEST(Sort, OrdersOddSizedElementsOfEveryCount) {
  using Element = std::array<uint8_t, 3>;
  std::mt19937 random(1);
  for (int count = 0; count < 120; ++count) {
    std::vector<Element> elements(count);
    for (Element& element : elements)
      element = {uint8_t(random() % (1 + count % 40)), uint8_t(random()), 9};
    const std::vector<Element> before = elements;
    SYS_qsort(elements.data(), count, sizeof(Element), [](const void* a, const void* b) {
      return *static_cast<const uint8_t*>(a) - *static_cast<const uint8_t*>(b);
    });
    ASSERT_TRUE(
        std::ranges::is_sorted(elements, {}, [](const Element& element) { return element[0]; }));
    ASSERT_TRUE(std::ranges::is_permutation(elements, before));
  }
}

TEST(Sort, PairsDescendTogether) {
  int keys[] = {3, 9, 5, -1, 7, 8};
  int values[] = {0, 1, 2, 3, 4, 5};
  SYS_shellsortpairs(6, keys, values);
  EXPECT_THAT(keys, ElementsAre(9, 8, 7, 5, 3, -1));
  EXPECT_THAT(values, ElementsAre(1, 5, 4, 2, 0, 3));
}

TEST(Colours, BlendAndMakeRamps) {
  EXPECT_EQ(COLOUR_blend(0xFF0000FF, 1, 0x00FF0000, 1), 0x7F7F007Fu);
  EXPECT_EQ(SHAPE_to4444(0x1F2E3D4C), 0x1234);

  const auto blues = [](const GlyphColours& colours, uint32_t style) {
    ColourRamp ramp = COLOUR_makeramp(colours, style);
    for (uint32_t& colour : ramp) colour &= 0xFF;
    return ramp;
  };
  EXPECT_THAT(blues({200, 77, 100, 0}, kRampOutlined | kRampTwoTone),
              ElementsAre(0, 100, 75, 50, 25, 40, 80, 120, 160, 200, 180, 160, 140, 120, 0, 0));
  EXPECT_THAT(blues({150, 0xFF000000, 0, 80}, kRampTwoTone),
              ElementsAre(0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150));
  EXPECT_EQ(COLOUR_makeramp({0xFF102030, 1}, 0)[5], 0x55102030u);
  EXPECT_EQ(COLOUR_makeramp({0xFF102030, 0xFF000002}, 0)[0], 0xFF000002u);
}

TEST(Colours, GlyphCoverageGoesThroughTheTable) {
  std::vector<uint8_t> table(16 * 256);
  for (int i = 0; i < std::ssize(table); ++i) table[i] = i / 256 * 10 + i % 256;
  const uint8_t coverage[] = {0x12, 0xFF, 0x30};
  uint8_t pixels[] = {1, 2, 3, 4, 5};
  GLYPH_blend4to8(table.data(), coverage, pixels, 1, 2, 1, 1);
  EXPECT_THAT(pixels, ElementsAre(11, 22, 3, 34, 5));
}

TEST(Palettes, SurviveARoundTripAndLeaveTheLastEntryClear) {
  uint8_t six[768] = {63, 32, 0};
  for (int i = 3; i < 768; ++i) six[i] = i % 64;
  uint8_t bgra[1024];
  uint8_t back[768];
  PAL_6tobgra(256, six, bgra);
  EXPECT_EQ(BYTES_getle(bgra, 4), 0xFFFF8200);
  EXPECT_EQ(bgra[254 * 4 + 3], 255);
  EXPECT_EQ(bgra[255 * 4 + 3], 0);
  PAL_bgratorgb(256, bgra, back);
  PAL_8to6(256, back, back);
  EXPECT_TRUE(std::ranges::equal(back, six));

  REMAP_setpart(2, six);
  REMAP_save(back);
  EXPECT_THAT(std::span(back, 5), ElementsAre(0, 1, 63, 32, 4));
}

TEST(TextReaders, WidenAndStopAtACutCharacter) {
  const char* text = "A\x82\x60z0 \n\x82";
  for (int code : {0x8260, 0x8260, 0x829A, 0x824F, 0x8140, 0x0A, 0x82, 0}) {
    EXPECT_EQ(TEXT_readsjis(&text), code);
  }
  text = "\x34\x92\xE9";
  EXPECT_EQ(TEXT_read16(&text), 0x9234);
  EXPECT_EQ(TEXT_read8(&text), 0xE9);

  // None reads past the terminator of a text, whatever its length.
  const char odd[] = {'A', 'B', 'C', '\0', 'x', 'y', '\0'};
  for (const TextReader reader : {TEXT_read8, TEXT_read16, TEXT_readsjis}) {
    text = odd;
    while (reader(&text) != 0) ASSERT_LE(text, odd + 3);
    EXPECT_LE(text, odd + 4);
  }
  text = odd;
  for (int code : {0x4241, int{'C'}, 0}) EXPECT_EQ(TEXT_read16(&text), code);
}

}  // namespace
