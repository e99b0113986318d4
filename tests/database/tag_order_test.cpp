// Every kind of tag against a plain sort of the same rows, through thousands of changes.
#include <algorithm>
#include <random>
#include <set>

#include "database/cdx_reader.h"
#include "database/engine_fixture.h"

namespace {

struct Row {
  std::string name;
  int score;
  bool deleted;
};

std::string Padded(std::string text, size_t length) {
  text.resize(length, ' ');
  return text;
}

std::string ByName(const Row& row) { return Padded(row.name, 12); }
std::string ByScore(const Row& row) { return std::to_string(5000 + row.score); }
std::string ByLetters(const Row& row) {
  std::string key = ByName(row);
  for (char& letter : key) letter = toupper(letter);
  return key;
}

struct Order {
  TAG4INFO tag;
  std::string (*key)(const Row&);
  char pad;
  bool (*admits)(const Row&) = [](const Row&) { return true; };
};

class TagOrderTest : public EngineTest {
 protected:
  void Create(int rowCount) {
    const FIELD4INFO fields[] = {{"NAME", 'C', 12}, {"SCORE", 'N', 5}, {}};
    table_ = d4create(&env, "rows", fields, nullptr);
    while (rowCount-- > 0) Append();
  }

  void AddIndex(const char* name, const std::vector<Order>& orders) {
    std::vector<TAG4INFO> tags;
    for (const Order& order : orders) tags.push_back(order.tag);
    tags.push_back({});
    ASSERT_TRUE(i4create(table_, name, tags.data()));
    indexes_[name] = orders;
  }

  int Random(int limit) { return random_() % limit; }

  Row Fill() {
    Row row{.score = Random(400) - 200};
    for (int letters = Random(6); letters > 0; --letters) row.name += "aAbB cz"[Random(7)];
    f4assign(d4fieldJ(table_, 1), row.name.c_str());
    f4assignInt(d4fieldJ(table_, 2), row.score);
    d4recall(table_);
    return row;
  }

  void Append() {
    d4appendStart(table_);
    rows_.push_back(Fill());
    ASSERT_EQ(d4append(table_), 0);
  }

  void Change(int count) {
    while (count-- > 0) {
      const int at = Random(rows_.size());
      ASSERT_EQ(d4go(table_, at + 1), 0);
      switch (Random(4)) {
        case 0: Append(); break;
        case 1:
          d4delete(table_);
          rows_[at].deleted = true;
          break;
        default: rows_[at] = Fill();
      }
    }
  }

  void Pack() {
    ASSERT_EQ(d4pack(table_), 0);
    std::erase_if(rows_, [](const Row& row) { return row.deleted; });
  }

  void Reopen() {
    ASSERT_EQ(d4close(table_), 0);
    table_ = d4open(&env, "rows");
    for (const auto& [name, orders] : indexes_) ASSERT_TRUE(i4open(table_, name.c_str()));
  }

  void KeepFewNodes() {
    for (TAG4* tag = nullptr; (tag = d4tagNext(table_, tag));) tag->tagFile->nodeLimit = 4;
  }

  std::vector<int> Walk(int step) {
    std::vector<int> recNos;
    int result = step > 0 ? d4top(table_) : d4bottom(table_);
    for (; result == 0; result = d4skip(table_, step)) recNos.push_back(d4recNo(table_));
    if (step < 0) std::ranges::reverse(recNos);
    return recNos;
  }

  std::vector<int> Sorted(const Order& order) const {
    CdxReader::Entries entries;
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (order.admits(rows_[i])) entries.emplace_back(order.key(rows_[i]), i + 1);
    }
    std::sort(entries.begin(), entries.end());
    return RecNos(entries);
  }

  static std::vector<int> RecNos(const CdxReader::Entries& entries) {
    std::vector<int> recNos;
    for (const auto& [key, recNo] : entries) recNos.push_back(recNo);
    return recNos;
  }

  // Both ways through the engine, and in the file.
  void ExpectOrders() {
    ASSERT_EQ(d4flush(table_), 0);
    for (const auto& [name, orders] : indexes_) {
      CdxReader file((name + ".CDX").c_str());
      for (const Order& order : orders) {
        SCOPED_TRACE(order.tag.name);
        std::vector<int> expected = Sorted(order);
        EXPECT_EQ(RecNos(file.Tag(order.tag.name, order.pad)), expected);
        if (order.tag.descending) std::ranges::reverse(expected);
        d4tagSelect(table_, d4tag(table_, order.tag.name));
        EXPECT_EQ(Walk(1), expected);
        EXPECT_EQ(Walk(-1), expected);
      }
      file.ExpectNoLostBlocks();
    }
    EXPECT_THAT(boxes, testing::IsEmpty());
  }

  std::mt19937 random_{2000};
  DATA4* table_ = nullptr;
  std::vector<Row> rows_;
  std::map<std::string, std::vector<Order>> indexes_;
};

enum class Cache { kOff, kReads, kReadsAndWrites };
class CachedTagOrderTest : public TagOrderTest, public testing::WithParamInterface<Cache> {};
INSTANTIATE_TEST_SUITE_P(, CachedTagOrderTest,
                         testing::Values(Cache::kOff, Cache::kReads, Cache::kReadsAndWrites));

TEST_P(CachedTagOrderTest, FollowsAppendsEditsDeletesAndAPack) {
  env.optMemory = 200'000;  // a fraction of the files
  env.optimizeWriteDefault = GetParam() == Cache::kReadsAndWrites;
  if (GetParam() != Cache::kOff) {
    ASSERT_EQ(env4optStart(&env), 0);
  }
  Create(20'000);
  AddIndex("PLAIN", {{{"NAME", "NAME"}, ByName, ' '},
                     {{"UNIQUE", "NAME + STR(RECNO(), 6)", nullptr, kDbUnique}, ByName, ' '},
                     {{"FILTERED", "NAME", "SCORE > 100 .AND. .NOT. DELETED()"},
                      ByName,
                      ' ',
                      [](const Row& row) { return row.score > 100 && !row.deleted; }},
                     {{"DOWN", "SCORE", nullptr, 0, kDbDescending}, ByScore, 0}});
  env.collation = kDbGeneralOrder;
  AddIndex("LETTERS", {{{"GENERAL", "NAME"}, ByLetters, 0}});
  Change(4000);
  ExpectOrders();

  Pack();
  KeepFewNodes();
  Change(2000);
  Reopen();
  ExpectOrders();
}

// Long keys make deep trees of few rows: three entries a branch, two, and two with one a leaf.
TEST_F(TagOrderTest, DeepTreesGrowAndShrinkToNothing) {
  const auto isKept = [](const Row& row) { return !row.deleted; };
  const std::string filler[] = {"NAME + STR(0, 140)", "NAME + STR(0, 160)", "NAME + STR(0, 228)"};
  Create(0);
  AddIndex("DEEP", {{{"THREE", filler[0].c_str(), ".NOT. DELETED()"}, ByName, ' ', isKept},
                    {{"TWO", filler[1].c_str(), ".NOT. DELETED()"}, ByName, ' ', isKept},
                    {{"LONGEST", filler[2].c_str(), ".NOT. DELETED()"}, ByName, ' ', isKept},
                    {{"PADDED", "NAME + LTRIM(LEFT(STR(0, 229), 228))"}, ByName, ' '}});
  KeepFewNodes();
  for (int i = 0; i < 500; ++i) Append();
  Change(1000);
  ExpectOrders();

  for (size_t i = 0; i < rows_.size(); ++i) {
    d4go(table_, i + 1);
    d4delete(table_);
    rows_[i].deleted = true;
  }
  ExpectOrders();

  const size_t size = ReadScratchText("DEEP.CDX").size();
  Reopen();
  Change(200);
  ExpectOrders();
  EXPECT_EQ(ReadScratchText("DEEP.CDX").size(), size) << "freed nodes are used again";
}

TEST_F(TagOrderTest, LeavesWidenForLargerRecordNumbers) {
  const auto isRare = [](const Row& row) { return row.score > 150; };
  Create(1);
  AddIndex("WIDE", {{{"SCORE", "STR(SCORE + 5000, 40)", "SCORE > 150"}, ByScore, ' ', isRare}});
  for (int i = 0; i < 5000; ++i) Append();  // past the 12 bits that the first leaf has
  ExpectOrders();
}

}  // namespace
