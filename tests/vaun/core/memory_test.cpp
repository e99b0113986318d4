#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "support/runtime.h"
#include "vaun/core/memory/memory_pool.h"
#include "vaun/core/memory/poison.h"

namespace {

using testing::ElementsAre;

constexpr int kHeader = sizeof(MEMBLOCK);

// A pool of its own, over memory that starts at an odd address.
class PoolTest : public RuntimeTest {
 protected:
  PoolTest() { Create(0, false); }
  ~PoolTest() override { MEM_deletepool(pool); }

  void Create(int tail, bool debugging) {
    MEM_deletepool(pool);
    capacity = MEM_createpool(
        pool, "TEST", region.data() + 1, region.size() - 1,
        {.start_alignment = 64, .tail_bytes = tail, .guards = debugging, .names = debugging});
  }

  uint8_t* Take(int size, int flags = 0, const char* name = "block") {
    return static_cast<uint8_t*>(MEM_alloc(name, size, pool | flags));
  }

  int Largest() const { return MEM_poollargestfree(pool); }

  const int pool = MEM_freepoolnumber();
  std::vector<uint8_t> region = std::vector<uint8_t>(1 << 16);
  int capacity = 0;
};

TEST_F(PoolTest, TheMainHeapHasTwoNumbersAndRefusesWhatItCannotGive) {
  EXPECT_EQ(pool, 2);
  const int before = MEM_totalfree();
  EXPECT_GT(before, 31 << 20);
  {
    const MemPtr<void> block(MEM_alloc("one", 1600, 1));
    EXPECT_EQ(MEM_totalfree(), before - 1600 - kHeader);
    EXPECT_EQ(MEM_blockname(block.get()), nullptr);
  }
  EXPECT_EQ(MEM_totalfree(), before);
  for (ptrdiff_t size : {-1L, before + 1L, (1L << 32) + 8})
    EXPECT_EQ(MEM_alloc("", size, 0), nullptr);
  EXPECT_EQ(MEM_alloc("no such pool", 1, 9), nullptr);
}

TEST_F(PoolTest, PlacesBlocksLowHighOrInTheLargestGap) {
  uint8_t* small_gap = Take(160);
  Take(16);
  uint8_t* low_gap = Take(800);
  Take(16);
  uint8_t* high_gap = Take(800);
  Take(Largest());
  for (uint8_t* gap : {high_gap, small_gap, low_gap}) MEM_free(gap);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(small_gap) % 64, 0u);

  const std::pair<int, uint8_t*> cases[] = {{0, small_gap},
                                            {kMemLargest, low_gap},
                                            {kMemTop, high_gap + 768},
                                            {kMemTop | kMemLargest, high_gap + 768}};
  for (const auto& [flags, expected] : cases) {
    uint8_t* block = Take(32, flags);
    EXPECT_EQ(block, expected) << flags;
    EXPECT_EQ(MEM_blockflags(block), pool | flags);
    MEM_free(block);
  }
}

TEST_F(PoolTest, SplitsOffOnlyMoreThan64Bytes) {
  uint8_t* whole = Take(capacity - 64);
  EXPECT_EQ(Largest(), 0);
  MEM_free(whole);
  Take(capacity - 80);
  EXPECT_EQ(Largest(), 80 - kHeader);
}

TEST_F(PoolTest, ResizesInPlaceAndCarriesGuardAndName) {
  Create(4, true);
  uint8_t* block = Take(3);
  EXPECT_EQ(MEM_blocksize(block), 3);
  uint8_t* wall = Take(100, kMemTop);
  for (int size : {5000, 40}) {
    EXPECT_EQ(MEM_resize(block, size), block);
    EXPECT_EQ(MEM_blocksize(block), size);
    std::memset(block, 1, size);
    EXPECT_STREQ(MEM_blockname(block), "block");
    EXPECT_TRUE(MEM_checkall());
  }
  MEM_resize(block, -1);
  EXPECT_EQ(block + MEM_blocksize(block) + MEM_tailsize("block", pool), wall - kHeader);
  EXPECT_EQ(Largest(), 0);
}

TEST_F(PoolTest, ChecksFindDamage) {
  Create(4, true);
  uint8_t* block = Take(5);
  MEMBLOCK* header = MEM_blockheader(block);
  EXPECT_STREQ(MEM_blockname(MEM_firstblock(pool)->data()), "TEST LOW");
  EXPECT_EQ(MEM_checkblock(header), kMemIntact);

  uint8_t* guard = block + 5;
  uint8_t* free_link = header->next()->data() + 4;
  auto* tag = reinterpret_cast<uint8_t*>(&header->tag);
  auto* span = reinterpret_cast<uint8_t*>(&header->span) + 3;
  for (uint8_t* victim : {guard, free_link, tag, span}) {
    *victim ^= 0x40;
    EXPECT_FALSE(MEM_checkall());
    *victim ^= 0x40;
    EXPECT_TRUE(MEM_checkall());
  }
}

TEST_F(PoolTest, RandomTrafficKeepsContentsAndMergesBackIntoOneBlock) {
  Create(16, true);
  std::mt19937 random(7);
  uint8_t* blocks[60] = {};
  for (int step = 0; step < 5000; ++step) {
    const int slot = random() % std::size(blocks);
    uint8_t*& block = blocks[slot];
    if (block) {
      ASSERT_EQ(std::count(block, block + MEM_blocksize(block), slot), MEM_blocksize(block));
    }
    if (!block) {
      block = Take(random() % 2000, random() & (kMemTop | kMemLargest | kMemClearTail));
    } else if (random() % 3 == 0) {
      MEM_resize(block, random() % 3000);
    } else {
      MEM_free(std::exchange(block, nullptr));
    }
    if (block) std::memset(block, slot, MEM_blocksize(block));
    ASSERT_TRUE(MEM_checkall()) << step;
  }
  MEM_freeall(pool);
  EXPECT_EQ(Largest(), capacity);
}

#ifdef __SANITIZE_ADDRESS__
TEST_F(PoolTest, TheSanitizerSeesBothEdgesAndFreedBlocks) {
  uint8_t* even = Take(32);
  uint8_t* odd = Take(21);
  uint8_t* freed = Take(100);
  MEM_free(freed);
  for (uint8_t* outside : {even - 1, even + 32, odd + 21, freed + 50}) {
    EXPECT_TRUE(__asan_address_is_poisoned(outside));
  }
}
#endif

TEST_F(RuntimeTest, TheMainHeapServesSeveralThreads) {
  const int before = MEM_totalfree();
  {
    std::jthread threads[4];
    for (auto& thread : threads) {
      thread = std::jthread([] {
        for (int size = 0; size < 1000; ++size) {
          const MemPtr<void> block(MEM_alloc("churn", size, size & kMemTop));
          MEM_clear(block.get(), MEM_blocksize(block.get()));
        }
      });
    }
  }
  EXPECT_EQ(MEM_largestfree(), before);
}

TEST(Pages, ComeWholeAndAddressesCanBeProbed) {
  int size = 1;
  void* page = PAGE_alloc(&size);
  EXPECT_GE(size, 4096);
  EXPECT_TRUE(MEM_isvalidptr(page, size, true));
  EXPECT_TRUE(PAGE_free(page));
  EXPECT_FALSE(MEM_isvalidptr(nullptr, 1, false));
  const auto* code = reinterpret_cast<const void*>(&PAGE_alloc);
  EXPECT_TRUE(MEM_isvalidptr(code, 4, false));
  EXPECT_FALSE(MEM_isvalidptr(code, 4, true));
}

TEST(Fills, EveryPieceStartsWithTheLowByte) {
  alignas(16) uint8_t bytes[9] = {};
  MEM_set(bytes + 1, 0x11223344, 7);
  EXPECT_THAT(bytes, ElementsAre(0, 0x44, 0x44, 0x33, 0x44, 0x33, 0x22, 0x11, 0));

  alignas(16) uint16_t words[40] = {};
  MEM_fill16(words + 1, 2 * 36, 0xABCD);
  EXPECT_EQ(std::count(words + 1, words + 37, 0xABCD), 36);
  EXPECT_EQ(words[0] | words[37], 0);

  char text[] = "abcdef";
  MEM_bcopy(text, text + 2, 4);
  EXPECT_STREQ(text, "ababcd");
}

}  // namespace
