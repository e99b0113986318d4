// The parts of the runtime that only the control renderer uses.

#include "support/runtime.h"

#include <gmock/gmock.h>

#include <map>
#include <span>

#include "vaun/core/algorithms/bytes.h"
#include "vaun/core/algorithms/crc.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/machine/performance_counters.h"
#include "vaun/core/memory/heap_list.h"
#include "vaun/core/memory/memory_pool.h"
#include "vaun/file/archives/crc_trailer.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_quad.h"
#include "vaun/gfx/drawing/span_table.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/input/keyboard_type.h"

namespace {

using namespace std::string_literals;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

TEST_F(RuntimeTest, ATrailerIsCheckedAndCutOff) {
  const auto with_trailer = [](const std::string& content, uint32_t error) {
    std::string file = content + "CRCF....    ";
    BYTES_putle(&file[file.size() - 4], CRC_calc16(content.data(), content.size()) ^ error, 4);
    return file;
  };
  const std::pair<std::string, int> cases[] = {
      {with_trailer("some content", 0), 12},
      {with_trailer("short", 0), 5},
      {with_trailer("", 0), 0},
      {with_trailer("", 1), -1},
      {with_trailer("content", 1), -1},
      {with_trailer("content", 0x10000), -1},
      {"CRCF and so", 11},
      {"a file without one", 18},
  };
  for (const auto& [file, size] : cases) {
    MemPtr<char> block(static_cast<char*>(MEM_stdalloc(file.size())));
    file.copy(block.get(), file.size());
    if (void* checked = loadfile(block.get(), "file")) {
      block.release();
      block.reset(static_cast<char*>(checked));
      EXPECT_EQ(MEM_blocksize(checked), size) << file;
      EXPECT_EQ(std::string(block.get(), size), file.substr(0, size));
    } else {
      EXPECT_EQ(size, -1) << file;
    }
  }
  EXPECT_FALSE(loadfile(nullptr, "file"));
}

TEST(KeyboardType, OnlyOneFamilysScanCodesAreTranslated) {
  KEY_setkeyboardtype(7, 0x0D02);
  for (auto [code, standard] : {std::pair{11, 12}, {12, 0}, {38, 146}, {107, 68}, {127, 0}})
    EXPECT_EQ(KEY_standardscancode(code), standard);
  KEY_setkeyboardtype(7, 0x0D05);
  EXPECT_EQ(KEY_standardscancode(12), 12);
}

TEST_F(RuntimeTest, AHeapListingNamesChecksAndSumsTheBlocks) {
  static std::string listing;
  PRINT_namedevice(kDeviceFirstFree, "listing", [](int, const char* text) {
    listing += text;
    return 1;
  });
  PRINT_setdevice(kDeviceFirstFree, true);
  PRINT_setdevice(kDeviceConsole, false);
  constexpr int kPool = 5;
  const auto list = [] {
    listing.clear();
    HEAP_list(kPool, "%-12s|%lx|%lu|%lu|%04x|%04x|%s", " %s.%d");
    return listing;
  };
  EXPECT_THAT(list(), HasSubstr("--\n\nTOTAL FREE MEMORY: 0 ($00000000)\n=="));

  alignas(64) static uint8_t memory[4096];
  MEM_createpool(kPool, "POOL", memory, sizeof memory,
                 {.tail_bytes = 16, .guards = true, .names = true, .locked = true});
  const auto allocate = [](const char* name, const char* file) {
    auto* block = static_cast<uint8_t*>(MEM_alloc(name, 0, kPool | kMemCallSite));
    std::memcpy(block + 4, &file, sizeof file);
    BYTES_putle(block + 12, 77, 4);
    return block;
  };
  allocate("seventeen letters", "here.cpp");
  allocate("trampled", reinterpret_cast<const char*>(8))[0] = 0;
  std::memset(MEM_alloc("summed", 3, kPool), 'a', 3);
  char summed[40];
  std::snprintf(summed, sizeof summed, "summed .*\\|3\\|.*\\|%04x\\|ok\n", CRC_calc16("aaa", 3));

  EXPECT_THAT(list(), ContainsRegex("\nteen letters\\|[^\n]*\\|0000\\|ok here.cpp.77\n"
                                    "trampled [^\n]*BADinvalid callfile\n"s +
                                    summed + "   SPACE "));
  EXPECT_THAT(listing, ContainsRegex("TOTAL FREE MEMORY: 3[0-9]{3} "));
  MEM_deletepool(kPool);
  PRINT_reset();
}

// A processor whose registers are a table.
class Counters : public RuntimeTest {
 protected:
  Counters() {
    registers.clear();
    closes = true;
    CPUPERF_sethost(&kHost);
  }
  ~Counters() override {
    CPU_performancerestore();
    CPUPERF_sethost(nullptr);
  }

  static BOOL Control(HANDLE, DWORD code, const void* input, DWORD input_size, void* output, DWORD,
                      DWORD*, void*) {
    const auto* words = static_cast<const uint32_t*>(input);
    if (code == 0x9C406400 && input_size == 12) registers[words[0]] = words[1];
    if (code == 0x9C406404 && input_size == 4) std::memcpy(output, &registers[words[0]], 8);
    return TRUE;
  }

  static inline std::map<uint32_t, uint64_t> registers;
  static inline int family;
  static inline BOOL closes;
  static constexpr CounterHost kHost = {[] { return reinterpret_cast<HANDLE>(4); }, Control,
                                        [](HANDLE) { return closes; }, [] { return family; }};
};

TEST_F(Counters, StayClosedWithoutADriverOrOnAnotherFamily) {
  family = 15;
  EXPECT_EQ(CPU_performanceevent(0, 3), 0);
  CPU_performancerestore();
  CPUPERF_sethost(nullptr);
  EXPECT_EQ(CPU_performanceevent(0, 3), 0);
  EXPECT_EQ(CPUPERF_read(0), 0u);
  EXPECT_TRUE(registers.empty());
}

TEST_F(Counters, ShareOneControlRegisterOnFamily5) {
  family = 5;
  EXPECT_EQ(CPU_performanceevent(0, 3), 1);
  EXPECT_EQ(CPU_performanceevent(1, 1), 1);
  for (uint32_t refused : {0x60480300, 0x50350100, 9, 0}) CPU_performanceevent(1, refused);
  EXPECT_THAT(registers, ElementsAre(Pair(0x11, 0x008300A2), Pair(0x12, 0), Pair(0x13, 0)));
  CPUPERF_selectevent(0x503F0300, 0, false, true);
  EXPECT_EQ(registers[0x11], 0x00830140u);
}

TEST_F(Counters, CountClocksAtFirstOnFamily6) {
  family = 6;
  CPU_performanceevent(0, 3);
  EXPECT_THAT(registers, ElementsAre(Pair(0x186, 0x4500C1), Pair(0x187, 0x470079)));
  EXPECT_EQ(CPUPERF_selectevent(0x602E020F, 1, false, true), 1);
  EXPECT_EQ(registers[0x187], 0x460F2Eu);
  registers[0xC2] = 0x500000007;
  EXPECT_EQ(CPUPERF_read(1), 0x500000007u);
  EXPECT_EQ(CPUPERF_family(), 6);
  closes = false;
  CPU_performancerestore();
  EXPECT_THAT(errors.Take(), ElementsAre("CPU_performancerestore - FAILED TO SHUTDOWN.\n"));
}

class Quads : public RuntimeTest {
 protected:
  ~Quads() override { WINDOW_destroy(window_); }

  void Open(int width, int height) {
    WINDOW_destroy(window_);
    WINDOW_set(window_ = WINDOW_new(width, height, 32, 0));
    WINDOW_clear(0);
  }

  // Red at the left and blue at the right.
  static MemPtr<SHAPE> Flag(int depth) {
    MemPtr<SHAPE> shape(SHAPE_create(8, 8, depth, 0));
    for (int i = 0; i < 64; ++i)
      BYTES_putle(shape->pixels() + i * depth / 8, i % 8 < 4 ? kRed : kBlue, depth / 8);
    return shape;
  }

  static constexpr uint32_t kRed = 0xFFF80000;
  static constexpr uint32_t kBlue = 0xFF0000F8;

 private:
  WINDOW* window_ = nullptr;
};

TEST_F(Quads, SpanTablesTakeTheOuterPixelOfEachClippedRow) {
  Open(20, 4);
  GRAPH_setclip(0, 1, 20, 4);
  SpanTable left = {1}, right = {1}, texels = {1};
  EXPECT_EQ(buildtablemin(left, 0, 5, 0, 10), 0x20000);
  buildfixedtablemax(texels, 0, 5, 0, 50, buildtablemax(right, 0, 5, 0, 10));
  EXPECT_THAT(std::span(left.entries).first(4), ElementsAre(2, 4, 6, 0));
  EXPECT_THAT(std::span(right.entries).first(4), ElementsAre(4, 6, 8, 0));
  EXPECT_THAT(std::span(texels.entries).first(4), ElementsAre(20, 30, 40, 0));
  EXPECT_EQ(buildtablemin(left, 4, 5, 0, 10), 0);
}

TEST_F(Quads, CarryEachCornerOfTheShapeToItsPlace) {
  for (int depth : {24, 32}) {
    Open(40, 40);
    SHAPE_drawtoquad(Flag(depth).get(), {{{60, -9}, {-20, -9}, {-20, 50}, {60, 50}}});
    EXPECT_EQ(GRAPH_getpixel(0, 0) & 0xFFFFFF, kBlue & 0xFFFFFF);
    EXPECT_EQ(GRAPH_getpixel(39, 39) & 0xFFFFFF, kRed & 0xFFFFFF);

    Open(40, 40);
    SHAPE_drawtoquad(Flag(depth).get(), {{{0, 20}, {20, 0}, {39, 20}, {20, 39}}});
    EXPECT_EQ(GRAPH_getpixel(10, 22) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_EQ(GRAPH_getpixel(30, 18) & 0xFFFFFF, kBlue & 0xFFFFFF);
    EXPECT_EQ(GRAPH_getpixel(5, 5) | GRAPH_getpixel(35, 35), 0u);
  }
}

TEST_F(Quads, MayLieLowInATallWindowButNotBeTallerThanTheTables) {
  Open(8, 2000);
  SHAPE_drawtoquad(Flag(32).get(), {{{0, 1900}, {7, 1900}, {7, 1999}, {0, 1999}}});
  EXPECT_NE(GRAPH_getpixel(0, 1999), 0u);
  EXPECT_TRUE(errors.Take().empty());
  SHAPE_drawtoquad(Flag(32).get(), {{{0, 0}, {7, 0}, {7, 1300}, {0, 1300}}});
  EXPECT_EQ(errors.Take().at(0), "buildtablemin (linearmapf) - exceeded 1200 max height (1301)\n");
}

}  // namespace
