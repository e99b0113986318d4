// The block cache: it must be invisible, except in the number of disk transfers.
#include <map>
#include <random>

#include "database/engine_fixture.h"

namespace {

using platform::FileOperation;

class CacheTest : public EngineTest {
 protected:
  CacheTest() {
    platform::SetFileFaultHook([](FileOperation operation, std::string_view) -> DWORD {
      ++transfers[operation];
      return diskFull && operation == FileOperation::kWrite ? ERROR_DISK_FULL : ERROR_SUCCESS;
    });
  }

  DATA4* CreateNumbers() {
    const FIELD4INFO fields[] = {{"N", 'N', 9}, {}};
    return d4create(&env, "numbers", fields, nullptr);
  }

  static void Append(DATA4* table, int count) {
    while (count-- > 0) {
      d4appendStart(table);
      f4assignInt(d4fieldJ(table, 1), table->dataFile->recordCount + 1);
      ASSERT_EQ(d4append(table), 0);
    }
  }

  static int CountGoodRecords(DATA4* table, int step) {
    int good = 0;
    int result = step > 0 ? d4top(table) : d4bottom(table);
    for (; result == 0; result = d4skip(table, step)) {
      good += f4int(d4fieldJ(table, 1)) == d4recNo(table);
    }
    return good;
  }

  static int FilesOnDisk() {
    return std::distance(std::filesystem::directory_iterator(ScratchFolder()), {});
  }

  static inline std::map<FileOperation, int> transfers;
  static inline bool diskFull;
};

TEST_F(CacheTest, SizesItselfFromTheSettings) {
  ASSERT_EQ(env4optStart(&env), 0);
  EXPECT_EQ(env.cache.bufferCount, 26);
  EXPECT_EQ(env.cache.totalBlocks, 832);
  EXPECT_EQ(env.cache.hashSize, 1024);
  EXPECT_EQ(env.cache.lists[kDbListIndexKept].minimum, 124);

  env4optSuspend(&env);
  env.optMemory = 8 * 3 * 1024;
  ASSERT_EQ(env4optStart(&env), 0);
  EXPECT_EQ(env.cache.blocksPerBuffer, 3);

  env4optSuspend(&env);
  env.optMemory = 4096;
  EXPECT_EQ(env4optStart(&env), -1);
}

TEST_F(CacheTest, StartsByItselfOnlyWhenAllowed) {
  d4close(CreateNumbers());
  EXPECT_EQ(env.cache.bufferCount, 0);
  env.optAutoStart = true;
  env.optAutoPercent = 1;
  EXPECT_TRUE(d4open(&env, "numbers")->dataFile->file.cached.reads);
  env4optSuspend(&env);
  EXPECT_FALSE(env.optAutoStart);
}

TEST_F(CacheTest, RandomUseOfThreeFilesMatchesPlainStrings) {
  env.optMemory = 32 * 1024;
  ASSERT_EQ(env4optStart(&env), 0);
  const char* names[] = {"DATA", "INDEX", "OTHER"};
  FILE4 files[3];
  std::string models[3];
  for (int i = 0; i < 3; ++i) {
    file4create(&files[i], &env, names[i], false);
    file4optimize(&files[i], 1, kDbCacheData + i, 0, nullptr);
  }
  std::mt19937 random(7);
  for (int step = 0; step < 20'000; ++step) {
    const int which = random() % 3;
    FILE4* file = &files[which];
    std::string& model = models[which];
    const size_t position = random() % 30'000;
    std::string bytes(1 + random() % (step % 50 ? 1500 : 20'000), step);
    const int choice = random() % 100;
    if (choice < 45) {
      ASSERT_EQ(file4write(file, position, bytes.data(), bytes.size()), 0);
      model.resize(std::max(model.size(), position + bytes.size()));
      model.replace(position, bytes.size(), bytes);
    } else if (choice < 92) {
      const std::string expected = model.substr(std::min(position, model.size()), bytes.size());
      bytes.resize(file4read(file, position, bytes.data(), bytes.size()));
      ASSERT_TRUE(bytes == expected) << step;
    } else if (choice < 96) {
      ASSERT_EQ(file4lenSet(file, position), 0);
      model.resize(position);
    } else if (choice < 98) {
      ASSERT_EQ(file4flush(file), 0);
      ASSERT_TRUE(ReadScratchText(names[which]) == model) << step;
    } else if (choice < 99) {
      file4optimizeWrite(file, random() % 3 != 0);
    } else {
      ASSERT_EQ(env4optSuspend(&env) | env4optRestart(&env), 0);
    }
    ASSERT_EQ(file4len(file), std::ssize(model));
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(file4close(&files[i]), 0);
    EXPECT_TRUE(ReadScratchText(names[i]) == models[i]);
  }
}

TEST_F(CacheTest, HoldsWritesAndMovesWholeBuffers) {
  DATA4* table = CreateNumbers();
  ASSERT_EQ(env4optAll(&env), 0);
  transfers.clear();
  Append(table, 20'000);  // seven buffers
  EXPECT_EQ(transfers[FileOperation::kWrite], 0);
  ASSERT_EQ(d4flush(table), 0);
  EXPECT_THAT(transfers[FileOperation::kWrite], testing::AllOf(testing::Ge(7), testing::Le(9)));

  for (int step : {1, -1}) {
    opt4fileWriteOut(&table->dataFile->file, true);
    transfers.clear();
    EXPECT_EQ(CountGoodRecords(table, step), 20'000);
    EXPECT_LE(transfers[FileOperation::kRead], 9);
  }
}

TEST_F(CacheTest, EvictionWritesNeighboursTogether) {
  env.optMemory = 8 * env.optBufferSize;
  DATA4* table = CreateNumbers();
  ASSERT_EQ(env4optAll(&env), 0);
  transfers.clear();
  Append(table, 40'000);  // 390 blocks, of which the cache holds 128
  EXPECT_THAT(transfers[FileOperation::kWrite], testing::AllOf(testing::Ge(8), testing::Le(13)));
  EXPECT_EQ(CountGoodRecords(table, 1), 40'000);
}

TEST_F(CacheTest, ATemporaryFileReachesTheDiskOnlyWhenItMust) {
  env.optMemory = 32 * 1024;
  env4optStart(&env);
  FILE4 file;
  ASSERT_EQ(file4tempLow(&file, &env, true, false, nullptr), 0);
  ASSERT_EQ(file4write(&file, 0, "first", 5), 0);
  EXPECT_FALSE(file.onDisk);
  const std::string filler(100'000, 'x');
  ASSERT_EQ(file4write(&file, 5, filler.data(), filler.size()), 0);
  EXPECT_TRUE(file.onDisk);

  char start[7] = "";
  EXPECT_EQ(file4readAll(&file, 0, start, 6), 0);
  EXPECT_STREQ(start, "firstx");
  EXPECT_EQ(file4close(&file), 0);
  EXPECT_EQ(FilesOnDisk(), 0);
}

TEST_F(CacheTest, AFullDiskFailsTheFlushAndLosesNothing) {
  env4optStart(&env);
  DATA4* table = CreateNumbers();
  Append(table, 500);
  diskFull = true;
  EXPECT_EQ(d4flush(table), kDbErrWrite);
  TakeError();
  diskFull = false;
  EXPECT_EQ(d4flush(table), 0);

  Append(table, 500);
  diskFull = true;
  EXPECT_EQ(env4optSuspend(&env), kDbErrCacheSuspend);
  EXPECT_LT(d4close(table), 0);
  TakeError();
  diskFull = false;
  EXPECT_EQ(CountGoodRecords(d4open(&env, "numbers"), 1), 500);
}

}  // namespace
