#include <sys/resource.h>

#include <csignal>
#include <cstring>

#include "database/engine_fixture.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::HasSubstr;

constexpr FIELD4INFO kFields[] = {{"name ", 'c', 5}, {"N", 'N', 3}, {}};
constexpr int kHeaderLength = 97;
constexpr int kRecordLength = 9;

class DatabaseTables : public EngineTest {
 protected:
  // A record for each letter, which is its name; N counts from 1.
  void Create(std::string_view letters, const TAG4INFO* tags = nullptr) {
    env.keepExisting = 0;
    env.errOnGo = 0;
    env.recordCountCheck = 1;
    table = d4create(&env, "t", kFields, tags);
    ASSERT_TRUE(table);
    for (char letter : letters)
      ASSERT_EQ(Append(letter, dfile4recordTotal(table->dataFile) + 1), 0);
  }

  int Append(char letter, int number) {
    d4appendStart(table);
    f4assignChar(Name(), letter);
    f4assignInt(Number(), number);
    return d4append(table);
  }

  void Reopen() {
    EXPECT_EQ(d4close(table), 0);
    table = d4open(&env, "t");
    ASSERT_TRUE(table);
  }

  // The letters in the order of a tag, or of the records.
  std::string Walk(const char* tag = nullptr) {
    d4tagSelect(table, tag ? d4tag(table, tag) : nullptr);
    std::string letters;
    for (int result = d4top(table); result == 0; result = d4skip(table, 1))
      letters += f4char(Name());
    return letters;
  }

  // The result of a move, then the record number, bof and eof.
  std::vector<int> After(int result) {
    return {result, d4recNo(table), d4bof(table), d4eof(table)};
  }

  FIELD4* Name() { return d4field(table, "name  "); }
  FIELD4* Number() { return d4fieldJ(table, 2); }

  DATA4* table = nullptr;
};

TEST_F(DatabaseTables, ClassicFileIsRightToTheByte) {
  env.codePageMark = 3;
  Create("ab");
  d4delete(table);
  d4close(table);
  char today[3];
  u4dateBytes(reinterpret_cast<uint8_t*>(today));
  const auto zeros = [](int count) { return std::string(count, '\0'); };
  EXPECT_EQ(ReadScratchText("T.DBF"), "\x03" + std::string(today, 3) + "\2\0\0\0\x61\0\x09\0"s +
                                          zeros(17) + "\3\0\0"s + "NAME" + zeros(7) +
                                          "C\1\0\0\0\5"s + zeros(15) +                    //
                                          "N" + zeros(10) + "N\6\0\0\0\3"s + zeros(15) +  //
                                          "\r a      1*b      2\x1A");
}

TEST_F(DatabaseTables, ExtendedTypesAndNullsSurviveReopening) {
  const FIELD4INFO fields[] = {{"B", 'B', 8, 2}, {"I", 'I', 4, 0, kDbNullable},
                               {"T", 'T', 8},    {"Y", 'Y', 8, 0, kDbNullable},
                               {"Z", 'Z', 300},  {"X", 'X', 4},
                               {"D", 'D', 8},    {"L", 'L', 1},
                               {"F", 'F', 6, 2}, {}};
  EXPECT_FALSE(d4create(&env, "t", fields, nullptr));
  EXPECT_EQ(TakeError(), kDbErrDataFile);
  env.formatLevel = kDbLevelExtended;
  table = d4create(&env, "t", fields, nullptr);
  ASSERT_TRUE(table);
  const auto field = [&](const char* name) { return d4field(table, name); };
  d4appendBlank(table);
  f4assignDouble(field("B"), -2.75);
  f4assignNull(field("I"));
  f4assignTimeText(field("T"), "1999123123:59:58:007");
  f4assignNull(field("Y"));
  f4assignCurrency(field("Y"), " -922337203685477.5807");
  f4assignCurrency(field("Y"), "1.23456");
  f4assignLong(field("X"), 70000);
  f4assignLong(field("D"), 2451545);
  f4assignChar(field("L"), 'y');
  f4assignInt(field("F"), 12);
  Reopen();

  EXPECT_EQ(file4len(&table->dataFile->file), 32 * 10 + 33 + 263 + 349);
  EXPECT_EQ(d4numFields(table), 9);
  ASSERT_EQ(d4top(table), 0);
  EXPECT_EQ(f4int(field("B")), -2);
  EXPECT_TRUE(f4null(field("I")));
  EXPECT_FALSE(f4null(field("Y")));
  EXPECT_STREQ(f4dateTime(field("T")), "1999123123:59:58:007");
  EXPECT_STREQ(f4currency(field("Y"), 2), "-922337203685477.58");
  EXPECT_EQ(std::string(f4ptr(field("Z")), f4len(field("Z"))), std::string(300, '\0'));
  EXPECT_EQ(f4type(field("Z")), 'Z');
  EXPECT_EQ(f4type(field("X")), 'X');
  EXPECT_EQ(f4long(field("X")), 70000);
  EXPECT_STREQ(f4str(field("D")), "20000101");
  EXPECT_TRUE(f4true(field("L")));
  EXPECT_STREQ(f4str(field("F")), " 12.00");
  f4assignDouble(field("Y"), 0.0005);
  EXPECT_STREQ(f4currency(field("Y"), 4), "0.0005");
}

TEST_F(DatabaseTables, FieldsCutPadAndOverflow) {
  Create("a");
  f4assign(Name(), "seventy");
  f4assignLong(Number(), 12345);
  EXPECT_STREQ(d4record(table), " seven***");
  f4assignN(Name(), f4ptr(Name()) + 1, 3);
  f4assignLong(Number(), -5);
  EXPECT_STREQ(d4record(table), " eve   -5");
  EXPECT_FALSE(d4field(table, " name"));
  EXPECT_EQ(f4int(Number()), -1);
  EXPECT_EQ(TakeError(), kDbErrFieldName);
  platform::SetMessageBoxHook(nullptr);
  EXPECT_EXIT(f4assignChar(Number(), '1'), ExitedWithCode(1), "not supported for given field type");
}

TEST_F(DatabaseTables, DamagedFilesAreRefusedAndLeftAlone) {
  Create("abc");
  d4close(table);
  const std::string sound = ReadScratchText("T.DBF");
  std::vector<std::string> damaged;
  for (size_t length = 0; length < sound.size() - 1; ++length)
    damaged.push_back(sound.substr(0, length));
  const std::pair<int, char> changes[] = {{4, 4},    {7, 0x80},  {8, 32},   {10, 0},
                                          {10, 8},   {32, '\r'}, {43, 'I'}, {43, 'D'},
                                          {43, '0'}, {48, 0},    {49, 1},   {96, 'x'}};
  for (const auto& [at, byte] : changes) damaged.emplace_back(sound)[at] = byte;

  for (const std::string& bytes : damaged) {
    WriteScratchFile("T.DBF", bytes);
    EXPECT_FALSE(d4open(&env, "t")) << testing::PrintToString(bytes);
    EXPECT_EQ(TakeError(), kDbErrDataFile);
    EXPECT_THAT(boxes.back(), HasSubstr("T.DBF"));
    EXPECT_EQ(ReadScratchText("T.DBF"), bytes);
  }
  EXPECT_EQ(boxes.size(), damaged.size());

  // The lenient check admits one record too many, which cannot be read and which a pack drops.
  env.recordCountCheck = 0;
  WriteScratchFile("T.DBF", sound.substr(0, sound.size() - 3));
  table = d4open(&env, "t");
  ASSERT_TRUE(table);
  EXPECT_EQ(d4go(table, 3), kDbNoEntry);
  EXPECT_EQ(d4pack(table), 0);
  EXPECT_EQ(dfile4recordTotal(table->dataFile), 2);
}

TEST_F(DatabaseTables, HandlesShareAFileOnlyWhenAllowed) {
  const TAG4INFO tags[] = {{"NAME", "NAME", nullptr, kDbUnique}, {}};
  Create("ba", tags);
  EXPECT_FALSE(d4open(&env, "./T.dbf"));
  EXPECT_EQ(TakeError(), kDbErrInstance);
  EXPECT_FALSE(d4create(&env, "t", kFields, nullptr));
  EXPECT_EQ(TakeError(), kDbErrCreate);
  EXPECT_EQ(env4dataByAlias(&env, "t"), table);

  // Each handle rewrites record 1, the second without having seen the first's change.
  DATA4* first = table;
  d4go(first, 1);
  table = d4openSecond(first);
  ASSERT_TRUE(table);
  d4go(table, 1);
  f4assignChar(d4fieldJ(first, 1), 'y');
  EXPECT_EQ(d4close(first), 0);
  f4assignChar(Name(), 'z');
  EXPECT_EQ(Append('a', 3), kDbUnique);
  EXPECT_EQ(Walk("NAME"), "az");
}

TEST_F(DatabaseTables, TemporaryAndFailedTablesLeaveNoFile) {
  const TAG4INFO tags[] = {{"N", "N"}, {}};
  table = d4createTemp(&env, kFields, tags);
  ASSERT_TRUE(table);
  Append('a', 2);
  Append('b', 1);
  EXPECT_EQ(Walk("N"), "ba");
  EXPECT_EQ(d4close(table), 0);

  const TAG4INFO badTags[] = {{"N", "N +"}, {}};
  EXPECT_FALSE(d4create(&env, "t", kFields, badTags));
  EXPECT_LT(TakeError(), 0);
  const FIELD4INFO tooLong[] = {{"A", 'C', 65534}, {}};
  EXPECT_FALSE(d4create(&env, "t", tooLong, nullptr));
  EXPECT_EQ(TakeError(), kDbErrRecordLength);
  EXPECT_TRUE(std::filesystem::is_empty(ScratchFolder()));
}

TEST_F(DatabaseTables, MovesStopAtTheEnds) {
  const TAG4INFO tags[] = {{"N", "N"}, {}};
  for (bool tagged : {false, true}) {
    Create("", tags);
    if (tagged) d4tagSelect(table, d4tag(table, "N"));
    EXPECT_THAT(After(d4top(table)), ElementsAre(kDbEof, 1, 1, 1));
    EXPECT_THAT(After(d4skip(table, 1)), ElementsAre(kDbEof, 1, 1, 1));
    EXPECT_THAT(After(d4skip(table, -1)), ElementsAre(kDbBof, 1, 1, 1));
    for (int number : {1, 2, 3}) Append('a', number);
    EXPECT_THAT(After(d4skip(table, INT32_MAX)), ElementsAre(kDbEof, 4, 0, 1));
    EXPECT_STREQ(d4record(table), "         ");
    EXPECT_THAT(After(d4skip(table, -2)), ElementsAre(0, 2, 0, 0));
    EXPECT_THAT(After(d4skip(table, -2)), ElementsAre(kDbBof, 1, 1, 0));
    EXPECT_THAT(After(d4bottom(table)), ElementsAre(0, 3, 0, 0));
    EXPECT_THAT(After(d4go(table, 0)), ElementsAre(kDbNoEntry, -1, 0, 0));
    EXPECT_THAT(After(d4go(table, 4)), ElementsAre(kDbNoEntry, -1, 0, 0));
    env.errOnSkip = 0;
    EXPECT_EQ(d4skip(table, 1), kDbErrInfo);
    env.errOnGo = 1;
    EXPECT_EQ(d4go(table, 4), kDbErrRead);
    EXPECT_EQ(d4eof(table), kDbErrUnacknowledged);
    EXPECT_EQ(d4close(table), kDbErrRead);
    TakeError();
  }
}

TEST_F(DatabaseTables, SkippingFromARecordThatTheTagLacksFindsItsNeighbours) {
  const TAG4INFO tags[] = {
      {"UP", "N", "NAME = 'x'"}, {"DOWN", "N", "NAME = 'x'", 0, kDbDescending}, {}};
  Create("-x-x-x-", tags);
  for (int direction : {1, -1}) {
    d4tagSelect(table, d4tag(table, direction > 0 ? "UP" : "DOWN"));
    for (int from : {1, 3, 5, 7}) {
      for (int count : {-3, -2, -1, 1, 2, 3}) {
        const int target = from + direction * (2 * count + (count > 0 ? -1 : 1));
        std::vector<int> expected = {0, target, 0, 0};
        if (target < 2 || target > 6) {
          expected = count > 0 ? std::vector<int>{kDbEof, 8, 0, 1}
                               : std::vector<int>{kDbBof, direction > 0 ? 2 : 6, 1, 0};
        }
        d4go(table, from);
        EXPECT_EQ(After(d4skip(table, count)), expected)
            << direction << " " << from << " " << count;
      }
    }
  }
  TAG4* up = d4tag(table, "UP");
  d4go(table, 3);
  EXPECT_THAT(After(d4tagSync(table, up)), ElementsAre(kDbAfter, 4, 0, 0));
  EXPECT_EQ(d4tagSync(table, up), 0);
  d4go(table, 7);
  EXPECT_EQ(d4tagSync(table, up), kDbEof);
}

TEST_F(DatabaseTables, EditsAreWrittenBackAtBofButNotAtEof) {
  const TAG4INFO tags[] = {{"NAME", "NAME"}, {"BACK", "RECNO()", "N < 9", 0, kDbDescending}, {}};
  Create("abc", tags);
  ASSERT_EQ(d4goBof(table), kDbBof);
  f4assignChar(Name(), 'z');
  ASSERT_EQ(d4goEof(table), kDbEof);
  f4assignChar(Name(), '!');
  d4go(table, 2);
  f4assignInt(Number(), 9);
  Reopen();
  EXPECT_EQ(Walk(), "zbc");
  EXPECT_EQ(Walk("NAME"), "bcz");
  EXPECT_EQ(Walk("BACK"), "cz");

  // Writing to another record number, and to the one after the last.
  d4go(table, 1);
  EXPECT_EQ(d4write(table, 3), 0);
  EXPECT_EQ(d4write(table, 4), 0);
  EXPECT_EQ(d4write(table, 6), kDbErrWrite);
  TakeError();
  Reopen();
  EXPECT_EQ(Walk("NAME"), "bzzz");
  EXPECT_EQ(Walk("BACK"), "zzz");
}

TEST_F(DatabaseTables, ARefusedKeyChangesNothing) {
  for (int16_t code : {kDbUnique, kDbErrUnique}) {
    const TAG4INFO tags[] = {{"N", "N"}, {"NAME", "NAME", nullptr, code}, {}};
    Create("abc", tags);
    EXPECT_EQ(Append('b', 0), code);
    TakeError();
    d4go(table, 1);
    f4assignChar(Name(), 'c');
    f4assignInt(Number(), 9);
    EXPECT_EQ(d4skip(table, 1), code);
    EXPECT_TRUE(d4changed(table, -1));
    EXPECT_EQ(d4close(table), code);
    TakeError();

    table = d4open(&env, "t");
    ASSERT_TRUE(table);
    for (const char* order : {static_cast<const char*>(nullptr), "N", "NAME"}) {
      EXPECT_EQ(Walk(order), "abc");
    }
    d4close(table);
  }
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(DatabaseTables, AFailedWriteTakesItsKeysBack) {
  const TAG4INFO tags[] = {{"NAME", "NAME"}, {}};
  Create("bc", tags);
  platform::SetFileFaultHook([](platform::FileOperation operation, std::string_view path) {
    const bool full = operation == platform::FileOperation::kWrite && path.ends_with("DBF");
    return full ? ERROR_DISK_FULL : ERROR_SUCCESS;
  });
  f4assignChar(Name(), 'a');
  EXPECT_EQ(d4write(table, -1), kDbErrWrite);
  TakeError();
  d4changed(table, 0);
  EXPECT_EQ(Append('a', 3), kDbErrWrite);
  TakeError();
  platform::SetFileFaultHook(nullptr);
  Reopen();
  EXPECT_EQ(Walk("NAME"), "bc");
}

TEST_F(DatabaseTables, AnAppendThatHalfFitsLeavesTheFileAsItWas) {
  Create("ab");
  d4flush(table);
  const std::string before = ReadScratchText("T.DBF");
  rlimit usual;
  getrlimit(RLIMIT_FSIZE, &usual);
  const rlimit tight = {before.size() + kRecordLength - 1, usual.rlim_max};
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tight);
  const int result = Append('c', 3);
  setrlimit(RLIMIT_FSIZE, &usual);
  EXPECT_EQ(result, kDbErrWrite);
  EXPECT_EQ(ReadScratchText("T.DBF"), before);
}

TEST_F(DatabaseTables, ReadOnlyTablesRefuseChanges) {
  Create("a");
  env.openReadOnly = 1;
  Reopen();
  for (int (*change)(DATA4*) : {d4appendBlank, d4pack}) {
    EXPECT_EQ(change(table), kDbErrWrite);
    TakeError();
  }
  EXPECT_EQ(Walk(), "a");
}

TEST_F(DatabaseTables, PackAndZapRenumberAndCutTheFile) {
  const TAG4INFO tags[] = {{"NAME", "NAME"}, {}};
  Create("gfedcba", tags);
  for (int recNo : {1, 4}) {
    d4go(table, recNo);
    d4delete(table);
  }
  error4set(&env, kDbNoOpen);
  EXPECT_THAT(After(d4pack(table)), ElementsAre(0, -1, 0, 0));
  TakeError();
  EXPECT_EQ(Walk("NAME"), "abcef");
  EXPECT_EQ(d4zap(table, 2, 3), 0);
  Reopen();
  EXPECT_EQ(Walk(), "fba");

  EXPECT_THAT(After(d4zap(table, 1, 1000)), ElementsAre(0, -1, 1, 1));
  EXPECT_EQ(d4zap(table, 1, 0), 0);
  EXPECT_EQ(Walk("NAME"), "");
  EXPECT_EQ(ReadScratchText("T.DBF").substr(kHeaderLength), "\x1A");
}

TEST_F(DatabaseTables, PackCopiesAcrossItsBuffers) {
  std::string letters;
  std::string kept;
  for (int i = 0; i < 1000; ++i) letters += 'a' + i % 26;
  env.optBufferSize = 2048;
  Create(letters);
  for (d4top(table); !d4eof(table); d4skip(table, 1)) {
    if (d4recNo(table) % 97 == 0) {
      d4delete(table);
    } else {
      kept += f4char(Name());
    }
  }
  EXPECT_EQ(d4pack(table), 0);
  Reopen();
  EXPECT_EQ(Walk(), kept);
}

}  // namespace
