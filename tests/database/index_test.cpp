#include <algorithm>
#include <random>

#include "database/cdx_reader.h"
#include "database/engine_fixture.h"
#include "platform/error.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

std::string Hex(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) text += {"0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 15]};
  return text;
}

class IndexTest : public EngineTest {
 protected:
  struct Row {
    std::string name;
    int score = 0;
  };

  void Create(const std::vector<Row>& rows) {
    const FIELD4INFO fields[] = {{"NAME", 'C', 6}, {"SCORE", 'N', 5}, {}};
    table = d4create(&env, "rows", fields, nullptr);
    for (const Row& row : rows) Append(row);
  }

  void CreateNumbered(int count) {
    Create({});
    for (int i = 1; i <= count; ++i) Append({std::to_string(i * 7919 % 10007), i});
  }

  int Append(const Row& row) {
    d4appendStart(table);
    f4assign(d4fieldJ(table, 1), row.name.c_str());
    f4assignInt(d4fieldJ(table, 2), row.score);
    return d4append(table);
  }

  // A new index of this one tag, which is selected.
  INDEX4* Index(TAG4INFO info, const char* name = "one") {
    const TAG4INFO tags[] = {info, {}};
    INDEX4* index = i4create(table, name, tags);
    if (!index) return nullptr;
    d4tagSelect(table, i4tag(index, info.name));
    tag = d4tagSelected(table)->tagFile;
    return index;
  }

  // A seek's answer, with the record that it ends on.
  using Found = std::pair<int, int>;
  Found At(int answer) { return {answer, d4recNo(table)}; }

  DATA4* table = nullptr;
  TAG4FILE* tag = nullptr;
};

TEST_F(IndexTest, WritesTheFileToTheByte) {
  Create({{"ABE", 1}, {"AB", 2}, {"AB", 3}, {"", 4}, {"ZED", -1}});
  const TAG4INFO tags[] = {{"name", "NAME"}, {"best", "SCORE", "SCORE>3", 25, kDbDescending}, {}};
  ASSERT_EQ(i4close(i4create(table, "two", tags)), 0);

  std::string expected(9 * 512, 0);
  const auto put = [&](int at, const std::string& bytes) {
    expected.replace(at, bytes.size(), bytes);
  };
  const std::string noNeighbours(8, '\xFF');
  put(0, "\0\x0C\0\0\0\0\0\0\0\0\0\0\x0A\0\xE0\1"s);
  put(502, "\0\0\1\0\1\0\0\0\1\0"s);
  put(1024, "\0\x0E\0\0\0\0\0\0\0\0\0\0\6\0\x60\1"s);
  put(1024 + 502, "\0\0\5\0\1\0\0\0\5\0NAME"s);
  put(2048, "\0\x10\0\0\0\0\0\0\0\0\0\0\x08\0\x69\1"s);
  put(2048 + 502, "\1\0\6\0\x08\0\0\0\6\0SCORE\0SCORE>3"s);
  put(3072,
      "\3\0\2\0"s + noNeighbours + "\xDA\1\xFF\xFF\0\0\x0F\x0F\x10\4\4\3"s + "\0\x08\x60\0\4\x60"s);
  put(3584 - 8, "NAMEBEST");
  // The repeated key keeps its blanks.
  put(3584, "\3\0\5\0"s + noNeighbours + "\xCF\1\xFF\xFF\3\0\7\7\x12\3\3\3"s +
                "\4\0\xC0\2\0\x80\3\0\x08\1\0\x68\5\0\x60"s);
  put(4096 - 10, "ZEDE    AB");
  // So does every key of a filtered tag.
  put(4096, "\3\0\1\0"s + noNeighbours + "\xDD\1\xFF\xFF\0\0\x0F\x0F\x10\4\4\3"s + "\4\0\0"s);
  put(4608 - 8, "\xC0\x10");
  EXPECT_EQ(Hex(ReadScratchText("TWO.CDX")), Hex(expected));

  ASSERT_TRUE(i4open(table, "two"));
  Append({"NEW"});
  d4flush(table);
  EXPECT_EQ(Hex(ReadScratchText("TWO.CDX").substr(8, 4)), "00000001");
}

TEST_F(IndexTest, KeysOfEveryTypeAndTheirSeeks) {
  env.formatLevel = kDbLevelExtended;
  const FIELD4INFO fields[] = {{"N", 'N', 4},
                               {"I", 'I'},
                               {"Y", 'Y'},
                               {"D", 'D'},
                               {"T", 'T'},
                               {"L", 'L'},
                               {"C", 'C', 2},
                               {"V", 'C', 1, 0, kDbNullable},
                               {}};
  table = d4create(&env, "types", fields, nullptr);
  d4appendBlank(table);
  f4assignInt(d4field(table, "N"), -1);
  f4assignInt(d4field(table, "I"), -1);
  f4assignCurrency(d4field(table, "Y"), "1.5");
  f4assign(d4field(table, "D"), "20000101");
  f4assignTimeText(d4field(table, "T"), "2000010112:00:00");
  f4assign(d4field(table, "L"), "y");
  f4assign(d4field(table, "C"), "\xD6l");
  f4assign(d4field(table, "V"), "v");

  const struct {
    const char* expression;
    const char* key;
    const char* search;
    int collation = kDbByteOrder;
  } cases[] = {{"N", "400FFFFFFFFFFFFF", "-1"},
               {"N + 1", "8000000000000000", "0"},
               {"I", "7FFFFFFF", "-1"},
               {"Y", "8000000000003A98", "1.5"},
               {"D", "C142B42C80000000", "20000101"},
               {"D + 0", "C142B42C80000000", "20000101", kDbGeneralOrder},
               {"T", "C142B42CC0000000", "2000010112:00:00"},
               {"L", "54", ".T."},
               {"TRIM('a ')", "6120", "a and more than the key holds"},
               {"V", "8076", "v"},
               {"C", "726D0400", "\xF6L", kDbGeneralOrder},
               {"'Ab'", "60610000", "a", kDbGeneralOrder},
               {"CHR(223)", "7676", "\xDF", kDbGeneralOrder}};
  for (const auto& [expression, key, search, collation] : cases) {
    SCOPED_TRACE(expression);
    env.collation = collation;
    env.keepExisting = 0;
    INDEX4* index = Index({"KEY", expression});
    ASSERT_TRUE(index);
    ASSERT_EQ(d4seek(table, search), 0);
    EXPECT_EQ(Hex({tfile4key(tag), size_t(tag->keyLength)}), key);
    i4close(index);
  }

  d4appendBlank(table);
  f4assignNull(d4field(table, "V"));
  ASSERT_TRUE(Index({"NULLS", "V"}));
  EXPECT_EQ(At(d4seek(table, "")), Found(0, 2));
  EXPECT_FALSE(Index({"CANDIDATE", "V", nullptr, kDbCandidate}, "other"));
  EXPECT_EQ(TakeError(), kDbUnique);
}

TEST_F(IndexTest, SeeksText) {
  Create({{"BOB"}, {"AL"}, {"BOB"}, {"BOBBY"}, {"DAN"}});
  EXPECT_EQ(d4seek(table, "AL"), kDbNoTag);
  Index({"UP", "NAME"});
  EXPECT_EQ(At(d4seek(table, "BO")), Found(0, 1));
  EXPECT_EQ(At(d4seekNext(table, "BOB ")), Found(0, 3));
  EXPECT_EQ(At(d4seekNext(table, "BOB ")), Found(kDbNoEntry, 4));
  EXPECT_EQ(At(d4seekNext(table, "DAN")), Found(0, 5));
  EXPECT_EQ(At(d4seekNext(table, "DAN")), Found(kDbNoEntry, 5));
  EXPECT_EQ(At(d4seek(table, "C")), Found(kDbAfter, 5));
  EXPECT_EQ(At(d4seek(table, "E")), Found(kDbEof, 6));
  EXPECT_EQ(d4seekDouble(table, 1), kDbErrSeekDouble);
  TakeError();

  env.collation = kDbGeneralOrder;
  Index({"WEIGHED", "NAME"}, "two");
  EXPECT_EQ(At(d4seek(table, "bobb")), Found(0, 4));
  EXPECT_EQ(At(d4seek(table, "bob  ")), Found(0, 1));
  EXPECT_EQ(At(d4seek(table, "bo ")), Found(kDbAfter, 1));
  Index({"DOWN", "NAME", nullptr, 0, kDbDescending}, "three");
  EXPECT_EQ(At(d4seek(table, "bob")), Found(0, 4));
  EXPECT_EQ(At(d4seek(table, "bob   ")), Found(0, 3));
}

// Leaves are searched in their compressed form, where padding and shared bytes are not stored.
TEST_F(IndexTest, SeeksAgreeWithASortedListAroundPadding) {
  constexpr int kLength = 9;
  std::mt19937 random(1);
  const auto randomText = [&] {
    std::string text(random() % (kLength + 1), 0);
    for (char& letter : text) letter = "\t  A\xFF"[random() % 5];
    return text;
  };
  const FIELD4INFO fields[] = {{"TEXT", 'C', kLength}, {}};
  const TAG4INFO tags[] = {{"UP", "TEXT"}, {"DOWN", "TEXT", nullptr, 0, kDbDescending}, {}};
  DATA4* texts = d4create(&env, "TEXTS", fields, tags);
  std::vector<std::pair<std::string, int>> sorted;
  for (int recNo = 1; recNo <= 2000; ++recNo) {
    d4appendStart(texts);
    f4assign(d4fieldJ(texts, 1), randomText().c_str());
    ASSERT_EQ(d4append(texts), 0);
    sorted.emplace_back(f4str(d4fieldJ(texts, 1)), recNo);
    if (recNo == 1000) d4reindex(texts);
  }
  std::ranges::sort(sorted);

  for (int sign : {1, -1}) {
    d4tagSelect(texts, d4tag(texts, sign > 0 ? "UP" : "DOWN"));
    for (int i = 0; i < 1000; ++i) {
      const std::string key = randomText();
      const auto wanted = std::ranges::partition_point(sorted, [&](const auto& row) {
        return sign * row.first.compare(0, key.size(), key) < 0;
      });
      const bool ends = wanted == sorted.end();
      ASSERT_EQ(d4seek(texts, key.c_str()), ends                             ? kDbEof
                                            : wanted->first.starts_with(key) ? kDbSuccess
                                                                             : kDbAfter);
      ASSERT_EQ(d4recNo(texts), ends ? std::ssize(sorted) + 1 : wanted->second);
    }
    std::ranges::reverse(sorted);
  }
}

TEST_F(IndexTest, SeeksNumbersInADescendingTag) {
  Create({{"", 5}, {"", -1}, {"", 5}, {"", -7}});
  Index({"DOWN", "SCORE", nullptr, 0, kDbDescending});
  EXPECT_EQ(At(d4seekDouble(table, 5)), Found(0, 3));
  EXPECT_EQ(At(d4seekNextDouble(table, 5)), Found(0, 1));
  EXPECT_EQ(At(d4seekNextDouble(table, 5)), Found(kDbNoEntry, 2));
  EXPECT_EQ(At(d4seekDouble(table, -1)), Found(0, 2));
  EXPECT_EQ(At(d4seekDouble(table, 99)), Found(kDbAfter, 3));
  EXPECT_EQ(At(d4seekDouble(table, -2)), Found(kDbAfter, 4));
  EXPECT_EQ(At(d4seekNextDouble(table, -7)), Found(kDbAfter, 4));
  EXPECT_EQ(At(d4seekDouble(table, -8)), Found(kDbEof, 5));
  EXPECT_EQ(tfile4skip(tag, -1), -1);
  EXPECT_EQ(tfile4recNo(tag), 4);
}

TEST_F(IndexTest, CursorSkipsAndMeasuresAcrossLeaves) {
  CreateNumbered(4000);
  Index({"SCORE", "SCORE"});
  EXPECT_EQ(tfile4recNo(tag), -2);
  tfile4top(tag);
  EXPECT_EQ(tfile4position(tag), 0.0);
  EXPECT_EQ(tfile4skip(tag, 3997), 3997);
  EXPECT_EQ(tfile4skip(tag, 5), 2);
  EXPECT_EQ(tfile4position(tag), 1.0);
  EXPECT_EQ(tfile4skip(tag, -3998), -3998);
  EXPECT_EQ(tfile4skip(tag, -5), -1);
  EXPECT_EQ(tfile4recNo(tag), 1);
  for (double position : {0.3, 0.8, 1.0}) {
    ASSERT_EQ(tfile4positionSet(tag, position), 0);
    EXPECT_NEAR(tfile4position(tag), position, 0.01);
  }
  EXPECT_EQ(tfile4recNo(tag), 4000);

  // Every key is known as a duplicate, also the last of a leaf.
  for (int score = 1; score <= 4000; ++score) {
    char key[kDbMaxKeyLength];
    tfile4doubleKey(tag, score, key);
    ASSERT_EQ(tfile4go(tag, key, 9999, true), kDbKeyOnly);
    ASSERT_EQ(tfile4recNo(tag), score < 4000 ? score + 1 : -1);
  }
}

TEST_F(IndexTest, UniqueCodesAtCreationAndOnAppend) {
  env.keepExisting = 0;
  Create({{"A", 1}, {"A", 2}});
  const struct {
    int16_t code;
    int refusal;
  } cases[] = {{kDbUnique, kDbUnique},
               {kDbCandidate, kDbUnique},
               {kDbErrUnique, kDbErrUnique},
               {kDbErrCandidate, kDbErrUnique}};
  for (const auto [code, refusal] : cases) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(Index({"NAME", "NAME", nullptr, code}));
    EXPECT_EQ(TakeError(), refusal);
    EXPECT_FALSE(std::filesystem::exists(ScratchFolder() / "ONE.CDX"));
    INDEX4* index = Index({"SCORE", "SCORE", nullptr, code});
    EXPECT_EQ(Append({"B", 2}), refusal);
    TakeError();
    i4close(index);
  }

  INDEX4* index = Index({"FIRST", "NAME", nullptr, kDbUniqueContinue});
  EXPECT_EQ(Append({"A"}), 0);
  d4flush(table);
  EXPECT_THAT(CdxReader("ONE.CDX").Tag("FIRST", ' '), ElementsAre(std::pair("A     ", 1)));

  // A rebuild that fails leaves a tag that says so, and that can be rebuilt.
  t4uniqueSet(d4tagSelected(table), kDbUnique);
  EXPECT_EQ(i4reindex(index), kDbUnique);
  EXPECT_EQ(d4top(table), kDbErrIndex);
  TakeError();
  i4close(index);
  EXPECT_EQ(i4reindex(i4open(table, "one")), 0);
  EXPECT_EQ(At(d4seek(table, "A")), Found(0, 1));
}

TEST_F(IndexTest, RefusesBadDefinitions) {
  Create({{"A"}});
  const std::string longest = ".T." + std::string(251, ' ');
  const std::string tooLong = longest + " ";
  const std::pair<TAG4INFO, int> cases[] = {{{"T", "NAME", nullptr, 1}, kDbErrTagInfo},
                                            {{"T", "NAME", nullptr, 0, 1}, kDbErrTagInfo},
                                            {{"T", nullptr}, kDbErrTagInfo},
                                            {{"T", "NAME", tooLong.c_str()}, kDbErrTagInfo},
                                            {{"T", "NAME", "SCORE"}, kDbErrTagInfo},
                                            {{"T", "STR(1, 241)"}, kDbErrTagInfo},
                                            {{"T", "''"}, kDbErrTagInfo},
                                            {{"T", "NAMES"}, kDbErrFieldName}};
  for (const auto& [info, code] : cases) {
    EXPECT_FALSE(Index(info));
    EXPECT_EQ(TakeError(), code);
  }
  EXPECT_TRUE(Index({"T", "NAME", longest.c_str()}));
  EXPECT_FALSE(Index({"T", "NAME"}));
  EXPECT_EQ(TakeError(), kDbErrName);
}

TEST_F(IndexTest, HandlesShareAFileAndFindItsTags) {
  env.duplicateOpenCheck = 0;
  Create({{"A"}, {"B"}});
  d4go(table, 1);
  f4assign(d4fieldJ(table, 1), "C");  // must not be lost to the new index
  INDEX4* production = Index({"averylongname", "NAME"}, nullptr);
  INDEX4* extra = Index({"SCORE", "SCORE"}, "extra.idx");
  EXPECT_EQ(d4index(table, nullptr), production);
  EXPECT_EQ(d4index(table, "extra"), extra);
  EXPECT_EQ(d4index(table, "extr"), nullptr);
  EXPECT_EQ(d4tagPrev(table, d4tagPrev(table, nullptr)), d4tag(table, "AVERYLONGNumber"));
  EXPECT_EQ(d4numTags(table), 2);
  EXPECT_FALSE(d4tag(table, "none"));
  EXPECT_EQ(TakeError(), kDbErrTagName);
  EXPECT_FALSE(i4open(table, "extra.idx"));
  EXPECT_EQ(TakeError(), kDbErrInstance);
  EXPECT_EQ(i4close(production), kDbErrClose);
  TakeError();

  DATA4* first = std::exchange(table, d4open(&env, "rows"));
  EXPECT_EQ(d4index(table, "rows")->indexFile, production->indexFile);
  EXPECT_EQ(d4close(first), 0);
  EXPECT_EQ(Append({"A"}), 0);
  EXPECT_EQ(At(d4seek(table, "A")), Found(0, 3));
  EXPECT_EQ(At(d4seek(table, "C")), Found(0, 1));
}

TEST_F(IndexTest, ReadsAndRebuildsAFileOfOneTag) {
  Create({{"B"}, {"A"}});
  i4close(Index({"NAME", "NAME"}));
  const std::string compound = ReadScratchText("ONE.CDX");
  std::string single = compound.substr(1024, 1024) + compound.substr(2560);
  single[1] = 1024 >> 8;
  single[14] = kDbTagCompact;
  WriteScratchFile("SINGLE.IDX", single);

  INDEX4* index = i4open(table, "single.idx");
  ASSERT_TRUE(index && i4tag(index, "single"));
  EXPECT_EQ(At(d4seek(table, "A")), Found(0, 2));
  EXPECT_EQ(i4reindex(index), 0);
  EXPECT_EQ(ReadScratchText("SINGLE.IDX"), single);
}

// As the game walks its tables: quietly past the end, and failing for good on a skip from nowhere.
TEST_F(IndexTest, AnEntryBeyondTheTablesEndIsTheIndexsFault) {
  Create({{"B"}, {"A"}, {"C"}});
  i4close(Index({"NAME", "NAME"}));
  d4close(table);
  std::string rows = ReadScratchText("ROWS.DBF");
  const size_t record_length = uint8_t(rows[10]) | uint8_t(rows[11]) << 8;
  rows[4] = 2;  // the table loses "C", and the index does not hear of it
  rows.resize(rows.size() - record_length - 1);
  rows += '\x1A';
  WriteScratchFile("ROWS.DBF", rows);

  table = d4open(&env, "rows");
  env.errOnGo = 0;
  d4tagSelect(table, i4tag(i4open(table, "one"), "NAME"));
  ASSERT_EQ(d4top(table), 0);
  EXPECT_EQ(d4skip(table, 1), 0);
  EXPECT_EQ(d4skip(table, 1), kDbErrIndex);
  EXPECT_EQ(TakeError(), kDbErrIndex);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], testing::HasSubstr("ONE.CDX"));
}

class DamagedIndexTest : public IndexTest {
 protected:
  DamagedIndexTest() {
    CreateNumbered(400);
    i4close(Index({"NAME", "NAME + 'long filler'", "SCORE > 0"}));
    good = ReadScratchText("ONE.CDX");
  }

  // Opens, walks and changes an index of these bytes, and answers the error that this leaves.
  int Use(const std::string& bytes) {
    WriteScratchFile("ONE.CDX", bytes);
    INDEX4* index = i4open(table, "one");
    if (TAG4* first = index ? d4tagDefault(table) : nullptr) {
      tag = first->tagFile;
      tfile4bottom(tag);
      tfile4skip(tag, -9999);
      tfile4skip(tag, 9999);
      const std::string key(kDbMaxKeyLength, '5');
      for (int recNo = 1; recNo < 300; ++recNo) t4add(tag, key.data(), recNo, 0);
      for (int i = 0; i < 60 && tfile4top(tag) == 0 && !tfile4empty(tag); ++i) {
        t4remove(tag, tfile4key(tag), tfile4recNo(tag));
      }
    }
    const int error = TakeError();
    if (index) i4close(index);
    TakeError();
    return error;
  }

  std::string good;
};

TEST_F(DamagedIndexTest, IsRefused) {
  constexpr size_t kHeader = 1024;
  constexpr size_t kLeaf = 2560;
  const size_t root = good.size() - 512;
  const size_t child = root + 12 + 17 + 4;
  const auto bigEndian = [](size_t at) { return "\0\0"s + char(at >> 8) + '\0'; };
  const std::pair<size_t, std::string> cases[] = {
      {0, "\0\0\0\0"s},                   // no directory root
      {4, "\0\x0A\0\0"s},                 // a free chain into a node in use
      {12, "\xFF"},                       // the directory's key length
      {14, "\x10"},                       // not compact
      {2048 + 25, "\x70"},                // a tag header beyond the file
      {kHeader + 12, "\x10"},             // not the expression's key length
      {kHeader + 13, "\x10"},             // longer than any key
      {kHeader + 494, "DUTCH"},           // an unknown collation
      {kHeader + 511, "\x40"},            // an expression longer than its block
      {kHeader + 512 + 21, "SCORE + 0"},  // a filter that is a number
      {root + 2, "\xFF"},                 // more entries than fit
      {child, bigEndian(root)},           // a cycle
      {child, bigEndian(kLeaf + 512)},    // another branch entry's leaf
      {child, bigEndian(0xFE00)},         // a child beyond the file
      {kLeaf + 2, "\0\0"s},               // an empty leaf
      {kLeaf + 2, "\xFF\xFF"},            // too many entries
      {kLeaf + 23, "\xFF"},               // absurd bit fields
      {kLeaf + 24 + 3 + 2, "\xFF"},       // counts beyond the key
      {kLeaf + 512 - 17, "~"},            // keys out of order
  };
  ASSERT_EQ(Use(good), 0);
  for (const auto& [at, bytes] : cases) {
    EXPECT_EQ(Use(std::string(good).replace(at, bytes.size(), bytes)), kDbErrIndex) << at;
  }
  for (size_t length = 0; length < good.size(); length += 300) {
    EXPECT_EQ(Use(good.substr(0, length)), kDbErrIndex) << "cut to " << length;
  }

  std::string nested = good;
  nested.replace(kHeader + 510, 102, "\x64\0"s + std::string(100, '('));
  EXPECT_EQ(Use(nested), kDbErrOverflow);  // too deep an expression, which ends nothing
}

TEST_F(DamagedIndexTest, RandomDamageDoesNoHarm) {
  d4flush(table);
  const std::string records = ReadScratchText("ROWS.DBF");
  std::mt19937 random(4);
  int refused = 0;
  for (int round = 0; round < 400; ++round) {
    std::string bytes = good;
    env.verifyIndexBlocks = round % 2;
    // Most of the structure is at the start of the blocks.
    bytes[random() % (good.size() / 512) * 512 + random() % (round % 4 ? 40 : 512)] = random();
    refused += Use(bytes) < 0;
  }
  EXPECT_GT(refused, 100);
  EXPECT_EQ(ReadScratchText("ROWS.DBF"), records);
}

TEST_F(IndexTest, AFullDiskFailsCreationWithItsOwnCode) {
  CreateNumbered(600);
  env.sortPoolSize = 1024;
  d4flush(table);
  static std::string_view fullFor;
  platform::SetFileFaultHook([](platform::FileOperation operation, std::string_view path) {
    const bool fails = operation == platform::FileOperation::kWrite && path.ends_with(fullFor);
    return DWORD{fails ? ERROR_DISK_FULL : ERROR_SUCCESS};
  });
  for (const char* extension : {".CDX", ".TMP"}) {
    fullFor = extension;
    boxes.clear();
    EXPECT_FALSE(Index({"NAME", "NAME"}));
    EXPECT_EQ(TakeError(), kDbErrWrite);
    EXPECT_THAT(boxes, ElementsAre(HasSubstr(extension)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ScratchFolder()), {}), 1);
  }
}

TEST_F(IndexTest, SortMergesRunsByKeyAndThenRecordNumber) {
  env.sortPoolSize = 1024;  // runs of 256 items, in 3 blocks
  std::mt19937 random(1);
  for (const int count : {0, 200, 256, 257, 512, 90'000}) {
    SORT4 sort;
    ASSERT_EQ(sort4init(&sort, &env, 1, sizeof(int)), 0);
    std::vector<std::pair<char, int>> expected;
    for (int recNo = count; recNo > 0; --recNo) {
      const char key = random();
      const int extra = -recNo;
      ASSERT_EQ(sort4put(&sort, recNo, &key, &extra), 0);
      expected.emplace_back(key, recNo);
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(sort4getInit(&sort), 0);
    EXPECT_EQ(std::filesystem::is_empty(ScratchFolder()), count <= 256);

    int32_t recNo;
    void* key;
    void* info;
    for (const auto& item : expected) {
      ASSERT_EQ(sort4get(&sort, &recNo, &key, &info), 0);
      ASSERT_EQ(std::pair(*static_cast<char*>(key), recNo), item);
      const int extra = -recNo;
      ASSERT_EQ(memcmp(info, &extra, sizeof extra), 0);
    }
    EXPECT_EQ(sort4get(&sort, &recNo, &key, &info), kDbSortDone);
    EXPECT_TRUE(std::filesystem::is_empty(ScratchFolder()));
  }
}

}  // namespace
