// Relations, their scans and queries, and named calculations.
#include <algorithm>
#include <random>

#include "database/engine_fixture.h"

namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;
using Strings = std::vector<std::string>;

class RelationTest : public EngineTest {
 protected:
  RelationTest() {
    teams = Create("teams", {"1A", "2B", "3C", "4D"});
    players = Create("players", {"3x", "1p", "1q", "5z", "1r", "3y"});
    coaches = Create("coaches", {"2k", "1m", "1n"});
    top = relate4init(teams);
  }

  ~RelationTest() override { relate4free(top, false); }

  // A row is a digit, its KEY, and a letter, its NAME.
  DATA4* Create(const char* name, const Strings& rows) {
    const FIELD4INFO fields[] = {{"KEY", 'N', 1}, {"NAME", 'C', 1}, {}};
    const TAG4INFO tags[] = {{"KEY", "KEY"}, {"DOWN", "NAME", nullptr, 0, kDbDescending}, {}};
    DATA4* table = d4create(&env, name, fields, tags);
    for (const std::string& row : rows) {
      d4appendStart(table);
      row.copy(d4record(table) + 1, 2);
      d4append(table);
    }
    return table;
  }

  RELATE4* Join(RELATE4* master, DATA4* slave, int type, const char* key = "KEY") {
    RELATE4* relate = relate4createSlave(master, slave, key, d4tag(slave, "KEY"));
    relate4type(relate, type);
    return relate;
  }

  std::string Names() {
    std::string names;
    for (RELATE4* node = top; node; relate4next(&node)) names += d4record(node->data)[2];
    return names;
  }

  // Backwards it must be the same.
  Strings Scan() {
    Strings forwards;
    int result = relate4top(top);
    for (; result == 0; result = relate4skip(top, 1)) forwards.push_back(Names());
    EXPECT_EQ(result, kDbEof);
    EXPECT_NE(relate4eof(top), 0);
    Strings backwards;
    result = relate4bottom(top);
    for (; result == 0; result = relate4skip(top, -1)) backwards.insert(backwards.begin(), Names());
    EXPECT_EQ(result, forwards.empty() ? kDbEof : kDbBof);
    EXPECT_EQ(backwards, forwards);
    return forwards;
  }

  DATA4* teams;
  DATA4* players;
  DATA4* coaches;
  RELATE4* top;
};

TEST_F(RelationTest, LooksUpByKeyAndFollowsTheErrorAction) {
  RELATE4* slave = Join(top, players, kDbRelateExact);
  EXPECT_THAT(Scan(), ElementsAre("Ap", "B ", "Cx", "D "));
  relate4errorAction(slave, kDbRelateSkip);
  EXPECT_THAT(Scan(), ElementsAre("Ap", "Cx"));

  d4go(teams, 2);
  EXPECT_EQ(relate4do(top), kDbErrNoSlave);
  TakeError();
  EXPECT_EQ(relate4errorAction(slave, kDbRelateStop), kDbRelateSkip);
  EXPECT_EQ(relate4doOne(slave), kDbErrNoSlave);
  TakeError();
  env.errOnRelate = 0;
  EXPECT_EQ(relate4doOne(slave), kDbTerminate);
  relate4errorAction(slave, kDbRelateBlank);
  EXPECT_EQ(relate4doOne(slave), 0);
  EXPECT_EQ(d4eof(players), 1);

  relate4type(slave, kDbRelateApproximate);
  Join(top, coaches, kDbRelateApproximate);
  EXPECT_THAT(Scan(), ElementsAre("Apm", "Bxk", "Cx ", "Dz "));
}

TEST_F(RelationTest, LooksUpByRecordNumberAndByPartOfAKey) {
  relate4createSlave(top, coaches, "KEY * 2 - 2", nullptr);
  RELATE4* slave = relate4createSlave(top, players, "CHR(KEY + 111) + '?'", d4tag(players, "DOWN"));
  EXPECT_EQ(relate4matchLen(slave, 9), 1);
  EXPECT_THAT(Scan(), ElementsAre("A p", "Bmq", "C r", "D  "));

  EXPECT_FALSE(relate4createSlave(top, players, "NAME", d4tag(players, "KEY")));
  EXPECT_EQ(TakeError(), kDbErrRelate);
}

TEST_F(RelationTest, ScanSlavesTakeTurns) {
  Join(top, players, kDbRelateScan);
  RELATE4* second = Join(top, coaches, kDbRelateScan);
  EXPECT_THAT(Scan(), ElementsAre("Ap ", "Aq ", "Ar ", "A m", "A n", "B k", "Cx ", "Cy ", "D  "));
  relate4errorAction(second, kDbRelateSkip);
  d4tagSelect(teams, d4tag(teams, "DOWN"));
  EXPECT_THAT(Scan(), ElementsAre("B k", "Ap ", "Aq ", "Ar ", "A m", "A n"));
}

TEST_F(RelationTest, NestedScansWithAQueryAndASort) {
  RELATE4* slave = Join(top, players, kDbRelateScan);
  Join(slave, coaches, kDbRelateScan);
  relate4querySet(slave, "PLAYERS->NAME # 'q' .AND. KEY < 4");
  EXPECT_THAT(Scan(), ElementsAre("Apm", "Apn", "Arm", "Arn", "B  ", "Cx ", "Cy "));
  relate4sortSet(top, "DESCEND(COACHES->NAME)");
  relate4skipEnable(top, false);
  EXPECT_THAT(Scan(), ElementsAre("Apn", "Arn", "Apm", "Arm", "B  ", "Cx ", "Cy "));

  for (const char* sort : {"DESCEND(COACHES->NAME)", ""}) {
    relate4sortSet(top, sort);
    relate4top(top);
    EXPECT_EQ(relate4skip(top, 99), kDbEof);
    EXPECT_EQ(relate4skip(top, -2), 0);
    EXPECT_EQ(Names(), "Cx ");
    EXPECT_EQ(relate4skip(top, -99), kDbBof);
    EXPECT_EQ(Names().substr(0, 2), "Ap");
  }
  relate4querySet(top, "KEY > 2 .AND. KEY < 2");
  EXPECT_THAT(Scan(), ElementsAre());
}

TEST_F(RelationTest, WalksAndFreesTheTree) {
  Join(Join(top, players, kDbRelateExact), coaches, kDbRelateExact);
  RELATE4* last = Join(top, Create("more", {}), kDbRelateExact);
  std::vector<int> moves;
  for (RELATE4* node = top; node;) moves.push_back(relate4next(&node));
  EXPECT_THAT(moves, ElementsAre(1, 1, -1, kDbRelateTreeDone));
  EXPECT_EQ(relate4top(last), 0);
  EXPECT_EQ(relate4free(last, true), 0);
  EXPECT_EQ(env.tables.count, 0);
  top = nullptr;
}

TEST_F(RelationTest, RefusesBadQueries) {
  for (const char* query : {"KEY +", "KEY + 1"}) {
    relate4querySet(top, query);
    EXPECT_EQ(relate4top(top), kDbErrRelate);
    TakeError();
  }
}

using RelationDeathTest = EngineTest;

TEST_F(RelationDeathTest, MisuseEndsTheProgram) {
  const FIELD4INFO fields[] = {{"KEY", 'N', 1}, {}};
  RELATE4* top = relate4init(d4createTemp(&env, fields, nullptr));
  platform::SetMessageBoxHook(nullptr);
  EXPECT_EXIT(relate4skip(top, 1), ExitedWithCode(1), "must be called first");
  relate4top(top);
  EXPECT_EXIT(relate4skip(top, -1), ExitedWithCode(1), "backwards skip");
  EXPECT_EXIT(relate4type(top, 111), ExitedWithCode(1), "invalid relation type");
  relate4free(top, true);
}

TEST_F(RelationTest, AQuerySeesWhatIsWrittenDuringItsScan) {
  relate4querySet(top, "KEY = 1");
  ASSERT_EQ(relate4top(top), 0);
  d4go(teams, 3);
  f4assignInt(d4field(teams, "KEY"), 1);
  d4appendStart(teams);
  d4append(teams);
  d4appendBlank(teams);
  d4go(teams, 1);
  std::vector<int> rest;
  while (relate4skip(top, 1) == 0) rest.push_back(d4recNo(teams));
  EXPECT_THAT(rest, ElementsAre(3, 5));
}

TEST_F(RelationTest, CalculationsAreCalledByName) {
  d4go(teams, 2);
  d4go(players, 1);
  expr4calcCreate(&env, expr4parse(players, "KEY"), "a");
  expr4calcCreate(&env, expr4parse(players, "99"), "A");
  expr4calcCreate(&env, expr4parse(teams, "KEY * 10 + a()"), "the_name_is_cut_to_nineteen");
  CALC4* name = expr4calcCreate(&env, expr4parse(players, "NAME"), "ab");

  EXPR4* expr = expr4parse(teams, "NAME + UPPER(AB()) + STR(A() + THE_NAME_IS_CUT_TO_X(), 2)");
  ASSERT_TRUE(expr);
  EXPECT_EQ(std::string(expr4str(expr), expr->length), "BX26");
  EXPECT_EQ(d4record(players)[2], 'x');

  expr4calcCreate(&env, expr4parse(players, "1"), "b");
  EXPECT_EQ(expr4calcRename(&expr, "c", "b"), 1);
  EXPECT_EQ(expr4calcRename(&expr, "a", "b"), 0);
  EXPECT_EQ(std::string(expr4str(expr), expr->length), "BX24");
  expr4free(expr);

  EXPECT_FALSE(expr4parse(teams, "AB(1)"));
  EXPECT_EQ(TakeError(), kDbErrParameterCount);
  expr4calcFree(name);
  EXPECT_FALSE(expr4calcFind(&env, "AB", 2));
}

class QueryTest : public EngineTest {
 protected:
  QueryTest() {
    const FIELD4INFO fields[] = {{"X", 'N', 5, 1}, {"Y", 'N', 3}, {"Z", 'N', 3}, {"S", 'C', 3},
                                 {"G", 'C', 3},    {"D", 'D', 8}, {"L", 'L', 1}, {}};
    const TAG4INFO tags[] = {{"FILTERED", "Z", "Z > 0"},
                             {"FIRSTS", "Z", nullptr, kDbUniqueContinue},
                             {"X", "X"},
                             {"Y", "Y", nullptr, 0, kDbDescending},
                             {"PRODUCT", "X * Y"},
                             {"ROOT", "Y ^ 0.5"},
                             {"S", "S"},
                             {"UPPER", "UPPER(S)"},
                             {"TRIMMED", "TRIM(S)"},
                             {"D", "D"},
                             {"L", "L"},
                             {}};
    table = d4create(&env, "rows", fields, nullptr);
    for (int row = 0; row < 400; ++row) {
      d4appendStart(table);
      const std::string values[] = {Number(), Number(), Number(), Text(), Text(), Date()};
      for (int i = 0; i < 6; ++i) f4assign(d4fieldJ(table, i + 1), values[i].c_str());
      f4assignChar(d4field(table, "L"), "TFy "[Random(4)]);
      d4append(table);
    }
    i4create(table, "bytes", tags);
    env.collation = kDbGeneralOrder;
    const TAG4INFO general[] = {{"G", "G"}, {}};
    i4create(table, "general", general);
    top = relate4init(table);
  }

  ~QueryTest() override { relate4free(top, true); }

  int Random(int limit) { return random() % limit; }
  std::string Pick(const Strings& choices) { return choices[Random(choices.size())]; }
  std::string Number() { return Pick({"", "-"}) + std::to_string(Random(8)); }
  std::string Date() { return Random(9) ? "2000010" + std::to_string(1 + Random(9)) : "        "; }

  std::string Text() {
    std::string text;
    for (int length = Random(5); length > 0; --length) text += "abA \xE4\xDF\xFF"[Random(7)];
    return text;
  }

  std::string Comparison() {
    if (Random(12) == 0) return "L" + Pick({"=", "#"}) + Pick({".T.", ".F."});
    const Strings kinds[] = {{Pick({"X", "X", "Y", "Z", "X * Y", "Y ^ 0.5"}), Number()},
                             {Pick({"X", "Y"}), Number()},
                             {Pick({"S", "S", "G", "UPPER(S)", "TRIM(S)"}), "'" + Text() + "'"},
                             {"D", "STOD('" + Date() + "')"}};
    const Strings& sides = kinds[Random(4)];
    const int left = Random(2);
    return sides[left] + Pick({" = ", " # ", " <> ", " < ", " <= ", " > ", " >= "}) +
           sides[1 - left];
  }

  std::string Query(int depth) {
    if (depth == 0 || Random(4) == 0) return Comparison();
    const std::string joint = Pick({" .AND. ", " .OR. "});
    std::string query = Query(depth - 1);
    for (int more = 1 + Random(2); more > 0; --more) query += joint + Query(depth - 1);
    return (Random(12) ? "(" : "(.NOT. ") + query + ")";
  }

  std::vector<int> PlainScan(const std::string& query) {
    EXPR4* expr = expr4parse(table, query.c_str());
    std::vector<int> recNos;
    for (int result = d4top(table); result == 0; result = d4skip(table, 1)) {
      if (expr4true(expr) == 1) recNos.push_back(d4recNo(table));
    }
    expr4free(expr);
    return recNos;
  }

  std::vector<int> Scan(int step) {
    std::vector<int> recNos;
    int result = step > 0 ? relate4top(top) : relate4bottom(top);
    for (; result == 0; result = relate4skip(top, step)) recNos.push_back(d4recNo(table));
    if (step < 0) std::ranges::reverse(recNos);
    return recNos;
  }

  std::mt19937 random{2000};
  DATA4* table;
  RELATE4* top;
};

TEST_F(QueryTest, RandomQueriesGiveThePlainScansRows) {
  int optimised = 0;
  for (int round = 0; round < 600; ++round) {
    const std::string query = Query(round % 4);
    relate4querySet(top, query.c_str());
    optimised += relate4optimizeable(top);
    d4tagSelect(table, Random(3) ? nullptr : d4tag(table, Pick({"Y", "S", "FILTERED"}).c_str()));
    ASSERT_EQ(Scan(Random(2) ? 1 : -1), PlainScan(query)) << query;
  }
  EXPECT_GT(optimised, 300);
  EXPECT_THAT(boxes, testing::IsEmpty());
}

TEST_F(QueryTest, OnlyCandidatesAreRead) {
  static int reads;
  platform::SetFileFaultHook([](platform::FileOperation, std::string_view path) -> DWORD {
    reads += path.ends_with("DBF");
    return ERROR_SUCCESS;
  });
  for (const char* query : {"5 = X", "X > 1 .AND. (X < 4 .OR. X > 6)", "Y # 2 .AND. S >= 'a'"}) {
    relate4querySet(top, query);
    reads = 0;
    const int found = Scan(1).size();
    EXPECT_THAT(reads, testing::AllOf(testing::Ge(found), testing::Le(2 * found + 2))) << query;
  }
  for (const char* query : {"X = 1 .OR. Z = 2", "Z = 2", "X = Y", "G > 'a'", ""}) {
    relate4querySet(top, query);
    EXPECT_EQ(relate4optimizeable(top), 0) << query;
  }
}

TEST_F(QueryTest, ALongSortedScanGoesBothWaysWithAndWithoutTheCache) {
  d4tagSelect(table, d4tag(table, "S"));
  const std::vector<int> expected = PlainScan("X # 0");
  d4tagSelect(table, nullptr);
  env.sortPoolSize = 1024;  // several runs
  env.optMemory = 8 * 1024;
  relate4querySet(top, "X # 0");
  for (int pass = 0; pass < 2; ++pass) {
    relate4sortSet(top, "S");
    EXPECT_EQ(Scan(1), expected);
    EXPECT_EQ(Scan(-1), expected);
    EXPECT_EQ(env4optStart(&env), 0);
  }
}

}  // namespace
