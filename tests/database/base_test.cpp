#include <cmath>
#include <cstring>
#include <numeric>

#include "database/engine_fixture.h"
#include "platform/folder.h"
#include "platform/process.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::ExitedWithCode;
using testing::HasSubstr;

using DatabaseErrors = EngineTest;
using DatabaseFiles = EngineTest;
using DatabasePools = EngineTest;

TEST(DatabaseLists, KeepOrderAndSelectionThroughChanges) {
  struct Item {
    LINK4 link;
    int value;
  } items[] = {{{}, 0}, {{}, 1}, {{}, 2}, {{}, 3}};
  LIST4 list = {};
  l4addBefore(&list, nullptr, &items[1]);
  l4addBefore(&list, &items[1], &items[0]);
  l4add(&list, &items[3]);
  l4addAfter(&list, &items[1], &items[2]);
  EXPECT_EQ(l4prev(&list, &items[0]), nullptr);
  EXPECT_EQ(l4prev(&list, nullptr), &items[3]);

  list.selected = &items[3];
  EXPECT_EQ(l4pop(&list), &items[3]);
  EXPECT_EQ(list.selected, &items[2]);
  EXPECT_FALSE(l4seek(&list, &items[3]));
  EXPECT_TRUE(l4seek(&list, &items[2]));

  std::vector<int> seen;
  for (Item* item : Items4<Item>(list)) {
    seen.push_back(item->value);
    l4remove(&list, item);
  }
  EXPECT_THAT(seen, ElementsAre(0, 1, 2));
  EXPECT_TRUE(!list.last && !list.selected && list.count == 0);
}

TEST_F(DatabasePools, AreSharedBySizeAndHandOutClearedUnits) {
  MEM4* pool = mem4createDefault(&env, 10, 40, 5, 0);
  EXPECT_NE(mem4createDefault(&env, 10, 40, 5, 1), pool);
  EXPECT_EQ(mem4createDefault(&env, 1, 40, 1, 0), pool);
  mem4dropUse(pool);

  char* unit = nullptr;
  for (int i = 0; i < 16; ++i) unit = static_cast<char*>(mem4allocDefault(pool));
  EXPECT_EQ(pool->chunks.count, 3);
  std::memset(unit, 'x', 40);
  mem4freeDefault(pool, unit);
  EXPECT_EQ(mem4allocDefault(pool), unit);
  EXPECT_EQ(std::string(unit, 40), std::string(40, '\0'));
}

TEST_F(DatabasePools, EndWithTheLastEnvironment) {
  ENV4* other = env4new(1, 0, kDbVersion);
  MEM4* pool = mem4createDefault(&env, 1, 3, 1, 0);
  env4initUndo(&env);
  env4initUndo(&env);
  EXPECT_NE(mem4allocDefault(pool), nullptr);
  env4initUndo(other);
  EXPECT_EQ(mem4allocDefault(pool), nullptr);
}

TEST_F(DatabaseErrors, BoxShowsCodeLocationAndTheTextsThatFit) {
  EXPECT_EQ(error4reportText(&env, -60, 90110, "one", std::string(200, 'x').c_str(), "three"), -60);
  error4reportText(&env, 0, 5, "only this");
  EXPECT_THAT(boxes, ElementsAre("Error #:   -60                 \r\nError #:  91001 \r\n"
                                 "Opening File\r\nenv4init\r\none\r\n",
                                 "only this\r\n"));
  EXPECT_EQ(error4locationNumber(99999), 90522);
  EXPECT_EQ(error4locationNumber(80400), 0);
  EXPECT_EQ(error4locationNumber(70000), -1);
  EXPECT_STREQ(error4locationText(&env, -920), "Out of Memory");
  EXPECT_STREQ(error4locationText(&env, 80291), "Invalid or Unknown Error Code");
}

TEST_F(DatabaseErrors, LogGetsSilentReportsEvenInTheErrorState) {
  WriteScratchFile("ERRORS.LOG", "old\r\n");
  env.errSilent = 1;
  ASSERT_EQ(error4logOpen(&env, "errors.log", 0), 0);
  EXPECT_EQ(error4logOpen(&env, "other.log", 0), -1);
  error4report(&env, kDbErrRead, "d4go");
  error4reportText(&env, -7, "d4top", nullptr, "two");
  EXPECT_EQ(TakeError(), -7);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(
      ReadScratchText("ERRORS.LOG"),
      "old\r\n       -70\r\nReading File\r\n     93101\r\nd4go\r\n\r\n\r\n"
      "        -7\r\nInvalid or Unknown Error Code\r\n     92301\r\nd4top\r\ntwo\r\n\r\n\r\n");
}

TEST_F(DatabaseErrors, FatalOnesEndTheProgram) {
  platform::SetMessageBoxHook(nullptr);
  env.errSilent = 1;
  EXPECT_EXIT(env4dateFormatSet(&env, "twenty characters..."), ExitedWithCode(1), "EXITING");
  EXPECT_EXIT(env4init(&env, 0, 6400, 0), ExitedWithCode(1), "Library: 6401.*Headers: 6400");
}

TEST(DatabaseNumbers, FillTheirWidthOrOverflow) {
  const struct {
    double value;
    int decimals;
    std::string text;
  } cases[] = {{3.14159, 2, "  3.14"}, {0.5, 2, "  0.50"},  {-0.5, 1, "-0.5"},
               {-0.001, 2, " 0.00"},   {2.5, 0, " 3"},      {0.125, 2, "0.13"},
               {0.5, 5, ".50"},        {9.996, 2, "****"},  {-10, 0, "**"},
               {1e308, 15, "***"},     {INFINITY, 0, "***"}};
  for (const auto& [value, decimals, expected] : cases) {
    std::string text(expected.size(), '?');
    const int result = c4doubleToText(value, text.data(), text.size(), decimals);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(result, expected[0] == '*' ? kDbErrOverflow : 0);
  }
  EXPECT_EQ(c4textToInt("  -129x", 5), -12);
  EXPECT_EQ(c4textToInt((std::string(126, ' ') + "78").c_str(), 128), 7);
  EXPECT_EQ(c4textToDouble(" +1.5e2 7", 9), 150);
  EXPECT_EQ(c4textToDouble("nan", 3), 0);

  std::string previous;
  for (int value = -120; value <= 120; ++value) {
    std::string key(4, '?');
    c4longToText(value, key.data(), 4);
    c4numericKeyText(key.data(), 4);
    EXPECT_LT(std::exchange(previous, key), key) << value;
  }
}

TEST(DatabaseDates, EveryDayConvertsBothWays) {
  EXPECT_EQ(date4toJulian("00010101"), 1721426);
  EXPECT_EQ(date4toJulian("20000101"), 2451545);
  EXPECT_EQ(date4toJulian("        "), 0);
  for (const char* invalid : {"19000229", "20001301", "20000431", "2000-1-1"}) {
    EXPECT_EQ(date4toJulian(invalid), -1) << invalid;
  }
  for (int32_t day = date4toJulian("18991201"); day <= date4toJulian("21010131"); ++day) {
    char date[kDbDateLength];
    date4assign(date, day);
    ASSERT_EQ(date4toJulian(date), day);
  }
  EXPECT_STREQ(date4dayName("20000101"), "Saturday");
  EXPECT_STREQ(date4monthName("20009901"), "");
}

TEST(DatabaseDates, FollowPictures) {
  const struct {
    const char *picture, *text, *readBack;
  } cases[] = {{"mm/dd/yy", "05/31/99", "20990531"},
               {"DD.MM.CCYY", "31.05.1999", "19990531"},
               {"MMMMMMMMM DD", "May       31", "20010531"},
               {"CCYY", "1999", "19990101"}};
  for (const auto& [picture, text, readBack] : cases) {
    char result[20];
    date4formatPicture("19990531", result, picture);
    EXPECT_STREQ(result, text);
    date4fromPicture(result, text, picture);
    EXPECT_EQ(std::string(result, kDbDateLength), readBack);
  }
}

TEST(DatabasePaths, HaveOneFullSpelling) {
  const std::pair<const char*, const char*> cases[] = {{R"(data\..\x.dbf)", R"(C:\GAME\X.DBF)"},
                                                       {"./a//b", R"(C:\GAME\A\B)"},
                                                       {R"(..\..\..\x)", R"(C:\X)"},
                                                       {R"(\x)", R"(C:\X)"},
                                                       {"c:x", R"(C:\GAME\X)"},
                                                       {"d:x", R"(D:\X)"},
                                                       {R"(\\host\a\..\..\x)", R"(\\HOST\X)"}};
  char path[kDbPathSize];
  for (const auto& [name, full] : cases) {
    u4nameCurrent(path, sizeof path, name);
    EXPECT_STREQ(path, full);
  }
  EXPECT_FALSE(u4nameResolve(path, sizeof path, std::string(250, 'x').c_str(), "DBF"));

  std::strcpy(path, R"(a.b\players  )");
  u4nameExt(path, sizeof path, ".cdx", false);
  u4nameExt(path, sizeof path, "tmp", false);
  EXPECT_STREQ(path, R"(A.B\PLAYERS.CDX)");
  u4nameExt(path, sizeof path, "dbf", true);
  EXPECT_STREQ(path, R"(A.B\PLAYERS.DBF)");
  u4namePiece(path, sizeof path, R"(C:\a\b.dbf)", false, false);
  EXPECT_STREQ(path, "B");
  u4nameDirJoin(path, sizeof path, R"(C:\TEMP)", "x");
  EXPECT_STREQ(path, R"(C:\TEMP\x)");

  char tight[8] = "players";
  EXPECT_EXIT(u4nameExt(tight, sizeof tight, "dbf", false), ExitedWithCode(1), "u4nameExt");
}

TEST_F(DatabaseFiles, FailLoudlyOrSoftlyAsAsked) {
  FILE4 file;
  FILE4 again;
  EXPECT_EQ(file4open(&file, &env, "NONE", 1), kDbErrFileFind);
  EXPECT_EQ(file4create(&file, &env, "A", 1), kDbErrUnacknowledged);
  TakeError();
  env.errOnOpen = env.errOnCreate = 0;
  EXPECT_EQ(file4open(&file, &env, "NONE", 1), kDbNoOpen);
  EXPECT_EQ(boxes.size(), 1u);

  WriteScratchFile("A", "abc");
  EXPECT_EQ(file4create(&file, &env, "A", 1), kDbNoCreate);
  ASSERT_EQ(file4open(&file, &env, "A", 1), 0);
  env.keepExisting = 0;
  EXPECT_EQ(file4create(&again, &env, "a", 1), kDbNoCreate);

  char bytes[5];
  EXPECT_EQ(file4read(&file, 1, bytes, 5), 2u);
  EXPECT_EQ(file4readAll(&file, 1, bytes, 5), kDbErrRead);
  EXPECT_THAT(boxes.back(), EndsWith("  1                   5\r\nfile4readAllLow\r\n"));
  EXPECT_EQ(file4close(&file), -1);
}

TEST_F(DatabaseFiles, TemporaryOnesReplaceNothingUntilAsked) {
  CreateDirectoryA("SPOOL", nullptr);
  SetEnvironmentVariableA("TMP", R"(C:\GAME\SPOOL)");
  env.keepExisting = 0;
  FILE4 lasting;
  FILE4 source;
  ASSERT_EQ(file4tempLow(&lasting, &env, false, true, nullptr), 0);
  const std::string name = lasting.name;
  EXPECT_THAT(name, HasSubstr(R"(\SPOOL\TEMP)"));
  file4close(&lasting);
  ASSERT_EQ(file4tempLow(&source, &env, true, true, nullptr), 0);
  SetEnvironmentVariableA("TMP", nullptr);
  EXPECT_NE(source.name, name);

  file4write(&source, 0, "new", 3);
  file4open(&lasting, &env, name.c_str(), 0);
  EXPECT_EQ(file4replace(&lasting, &source), 0);
  file4close(&lasting);
  EXPECT_EQ(platform::ReadWholeFile(name.c_str()), "new");
}

TEST_F(DatabaseFiles, SequentialPassesAlignTheirTransfers) {
  std::string data(9000, '\0');
  std::iota(data.begin(), data.end(), 0);
  char buffer[5000];
  FILE4 file;
  ASSERT_EQ(file4create(&file, &env, "A", 0), 0);
  SEQWRITE4 out;
  file4seqWriteInit(&out, &file, 100, buffer, sizeof buffer);
  file4seqWrite(&out, data.data(), data.size());
  EXPECT_EQ(file4len(&file), 8192);
  file4seqWriteRepeat(&out, 1300, 'x');
  ASSERT_EQ(file4seqWriteFlush(&out), 0);

  for (int size : {5000, 1000}) {
    SEQREAD4 in;
    std::string read(11000, '\0');
    file4seqReadInit(&in, &file, 100, buffer, size);
    EXPECT_EQ(file4seqReadAll(&in, read.data(), 10), 0);
    EXPECT_EQ(in.position, size == 5000 ? 4096 : 110);
    read.resize(10 + file4seqRead(&in, &read[10], read.size() - 10));
    EXPECT_EQ(read, data + std::string(1300, 'x'));
    EXPECT_EQ(file4seqReadAll(&in, read.data(), 1), kDbErrRead);
    TakeError();
  }
  file4close(&file);
}

}  // namespace
