#include <random>

#include "database/engine_fixture.h"
#include "database/expr/operations.h"

namespace {

using namespace std::string_literals;

std::string Repeated(const std::string& text, int count) {
  std::string all;
  while (count-- > 0) all += text;
  return all;
}

class ExpressionTest : public EngineTest {
 protected:
  ExpressionTest() {
    env.formatLevel = kDbLevelExtended;
    env.extendedTypes = 1;
    const FIELD4INFO fields[] = {{"A", 'C', 5},
                                 {"B", 'C', 3},
                                 {"X", 'N', 3},
                                 {"NEG", 'N', 12, 1},
                                 {"D", 'D'},
                                 {"NONE", 'D'},
                                 {"YES", 'L'},
                                 {"I", 'I'},
                                 {"Y", 'Y'},
                                 {"T", 'T'},
                                 {"LATER", 'T'},
                                 {"W", 'W', 4},
                                 {}};
    table = d4create(&env, "main", fields, nullptr);
    d4appendBlank(table);
    const char* texts[] = {"xy", "PQR", "  7", "        -2.5", "20000229", "", "y"};
    for (int i = 0; i < std::ssize(texts); ++i) f4assign(d4fieldJ(table, i + 1), texts[i]);
    f4assignInt(d4field(table, "I"), 40);
    f4assignCurrency(d4field(table, "Y"), "1.25");
    f4assignTimeText(d4field(table, "T"), "2000010110:00:00");
    f4assignTimeText(d4field(table, "LATER"), "2000010110:00:01");
    f4assignN(d4field(table, "W"), "K\0\xFC\0", 4);
    d4delete(table);
  }

  ~ExpressionTest() override { expr4free(expr); }

  EXPR4* Parse(const std::string& text) {
    expr4free(expr);
    return expr = expr4parse(table, text.c_str());
  }

  DATA4* table;
  EXPR4* expr = nullptr;
};

TEST_F(ExpressionTest, Numbers) {
  const std::pair<const char*, double> cases[] = {{"2 + 3 * 4", 14},
                                                  {"(2 + 3) * 4", 20},
                                                  {"10 - 3 - 2", 5},
                                                  {"2 ^ 3 ** 2", 64},
                                                  {"10 / 0", 0},
                                                  {"X * -2", -14},
                                                  {"X + NEG + I + Y", 45.75},
                                                  {"X", 7},
                                                  {"main->X + MAIN.x\t+ .5", 14.5},
                                                  {"X) + 1", 7},
                                                  {"VAL(' 12.5x')", 12.5},
                                                  {"IIF(X > 0, 14 / X, 0)", 2},
                                                  {"RECNO() + reccount ()", 2},
                                                  {"D - STOD('20000101')", 59},
                                                  {"NONE + 30", 0},
                                                  {"30 + NONE", 0},
                                                  {"D - NONE", 0},
                                                  {"DAY(D + 1)", 1},
                                                  {"MONTH(D)", 2},
                                                  {"YEAR(D - 60)", 1999},
                                                  {"DOW(D)", 3},
                                                  {"STOD('2000')", -1},
                                                  {"DAY(CTOD('03/04/05'))", 4},
                                                  {"D", 2451604}};
  for (const auto& [text, value] : cases) {
    ASSERT_TRUE(Parse(text)) << text;
    EXPECT_EQ(expr4double(expr), value) << text;
  }
}

TEST_F(ExpressionTest, Truths) {
  for (const std::string text : {"'AB' = 'ABC'",
                                 "'ABC' = 'AB'",
                                 "'AB' < 'ABC'",
                                 "'ABC' > 'AB'",
                                 "'AB' >= 'ABC'",
                                 "'ABC' =< 'AB'",
                                 "A # B",
                                 "'BC' $ 'ABCD'",
                                 ".NOT. 'BC ' $ 'ABCD'",
                                 ".NOT. 'ABCD' $ 'BC'",
                                 "YES.AND.X=7.AND..t.",
                                 ".NOT. X = 8",
                                 ".T. .OR. .T. .AND. .FALSE.",
                                 ".not..not.YES",
                                 ".F. .OR. .NOT. YES .OR. DELETED()",
                                 "YES <> .F.",
                                 "D > NONE",
                                 "T < LATER",
                                 "T <> LATER",
                                 "Y = 1.25",
                                 "DATE() > D",
                                 "':' $ TIME()",
                                 "ASCEND(NEG + 0) < ASCEND(X + 0)",
                                 "DESCEND(T) > DESCEND(LATER)"}) {
    ASSERT_TRUE(Parse(text)) << text;
    EXPECT_EQ(expr4true(expr), 1) << text;
    ASSERT_TRUE(Parse(".NOT. (" + text + ")"));
    EXPECT_EQ(expr4true(expr), 0) << text;
  }
}

TEST_F(ExpressionTest, Texts) {
  const std::pair<const char*, std::string> cases[] = {
      {"A + B", "xy   PQR"},
      {"A - B", "xyPQR   "},
      {"TRIM(A) + B", "xyPQR\0\0\0"s},
      {"ALLTRIM('  a ') + LTRIM(' b ') + [']", "ab '\0\0\0\0"s},
      {"upper (A + \"z\")", "XY   Z"},
      {"SUBSTR(B, 2)", "QR"},
      {"SUBSTR(A + B, 6)", "PQR"},
      {"SUBSTR(B, 12, 2) + SUBSTR(B, -5, 1)", "P"},
      {"LEFT(B, -1) + SUBSTR(B, 1, -9) + RIGHT(B, -1) + LEFT(B, 99999999999)", "PQR"},
      {"RIGHT(UPPER(B), 2)", "QR"},
      {"STR(X) + A", "         7xy   "},
      {"STR(NEG, 5, 4) + STR(X, 5, 4) + STR(X, 0)", "*****7.000"},
      {"STR(W)", "K\x81  "},
      {"IIF(YES, B, 'abc') + CHR(65) + DEL()", "PQRA*"},
      {"B + DTOS(D) + DTOS(NONE + 1)", "PQR20000229        "},
      {"DTOC(D) + DTOC(D + 1, 1 + 1)", "02/29/0020000301"},
      {"ASCEND(X) + ASCEND(YES) + ASCEND(I)", "0071\x80\0\0\x28"s},
      {"DESCEND(D)", "\xCD\xCF\xCF\xCF\xCF\xCD\xCD\xC6"}};
  for (const auto& [text, value] : cases) {
    ASSERT_TRUE(Parse(text)) << text;
    EXPECT_EQ(std::string(expr4str(expr), expr->length), value) << text;
  }
  EXPECT_EQ(std::string(f4str(d4field(table, "A"))), "xy   ");
}

TEST_F(ExpressionTest, AChainOfAndsIsOneEntryWhoseOperandsRunAlone) {
  ASSERT_TRUE(Parse("YES .AND. X > 9 .AND. .T."));
  ASSERT_EQ(expr->entryCount, 6);
  EXPECT_EQ(expr->entries[5].parameterCount, 3);
  const char* value;
  ASSERT_EQ(expr4execute(expr, 2, &value), 0);
  EXPECT_EQ(e4load<double>(value), 9);
  ASSERT_EQ(expr4execute(expr, 3, &value), 0);
  EXPECT_EQ(e4load<int32_t>(value), 0);
}

TEST_F(ExpressionTest, ReadsOtherTablesAndOtherHandles) {
  const FIELD4INFO fields[] = {{"X", 'N', 3}, {}};
  f4assignInt(d4field(d4create(&env, "other", fields, nullptr), "X"), 100);
  ASSERT_TRUE(Parse("other->X + X"));
  EXPECT_EQ(expr4double(expr), 107);

  DATA4* second = d4openSecond(table);
  f4assignInt(d4field(second, "X"), 1);
  expr4context(expr, second);
  EXPECT_EQ(expr4double(expr), 101);

  const TAG4INFO tags[] = {{"FOREIGN", "other->X"}, {}};
  EXPECT_FALSE(i4create(table, "foreign", tags));
  EXPECT_EQ(TakeError(), kDbErrTagExpression);
}

TEST_F(ExpressionTest, MalformedTextsGiveTheirCodes) {
  const auto nested = [](int depth) { return Repeated("(", depth) + "X" + Repeated(")", depth); };
  const std::pair<std::string, int> cases[] = {{"NOBODY", kDbErrFieldName},
                                               {"nowhere->X", kDbErrDataName},
                                               {"IIF(YES, A, B)", kDbErrIifLength},
                                               {"SUBSTR(A, X, 2)", kDbErrNotConstant},
                                               {"UPPER()", kDbErrParameterCount},
                                               {"UPPER(A, B)", kDbErrParameterCount},
                                               {"LEFT(A)", kDbErrParameterCount},
                                               {"STR(X, 99999999999)", kDbErrOverflow},
                                               {Repeated("YES .AND. ", 19) + "YES", kDbErrOverflow},
                                               {nested(33), kDbErrOverflow},
                                               {"(X + 1", kDbErrRightBracket},
                                               {"UPPER(A", kDbErrRightBracket},
                                               {"'a' + 1", kDbErrSubType},
                                               {".NOT. X", kDbErrSubType},
                                               {"S(X)", kDbErrUnknownFunction},
                                               {"X ! 1", kDbErrUnknownOperator},
                                               {"", kDbErrUnknownValue},
                                               {"X +", kDbErrUnknownValue},
                                               {"\tX", kDbErrUnknownValue},
                                               {"ELEVENCHARS", kDbErrUnknownValue},
                                               {"'open", kDbErrUnterminated}};
  for (const auto& [text, code] : cases) {
    boxes.clear();
    EXPECT_FALSE(Parse(text)) << text;
    EXPECT_EQ(TakeError(), code) << text;
    EXPECT_EQ(boxes.size(), 1u) << text;
  }
  EXPECT_TRUE(Parse(Repeated("YES .AND. ", 18) + "YES"));
  EXPECT_TRUE(Parse(nested(32)));
}

TEST_F(ExpressionTest, QuietCompilationSurvivesAnyText) {
  env.errOnExpression = 0;
  for (const char* piece : {"(", ".NOT.", "UPPER(", "1+"}) {
    EXPECT_FALSE(Parse(Repeated(piece, 100'000) + "1")) << piece;
  }

  const char* pieces[] = {"A",    "X",        "D",      "YES",   "W",     "T",     "NEG",
                          "'ab'", "-3",       "2",      "300",   ")",     ")",     ")",
                          ",",    ",",        "+",      "+",     "-",     "=",     "(",
                          "STR(", "SUBSTR(",  "RIGHT(", "TRIM(", "DTOC(", "CTOD(", "STOD(",
                          "IIF(", "DESCEND(", "CHR(",   ".NOT.", ".OR."};
  std::mt19937 random(7);
  int compiled = 0;
  for (int round = 0; round < 60'000; ++round) {
    std::string text;
    for (int count = random() % 8; count >= 0; --count)
      text += pieces[random() % std::size(pieces)];
    const char* key;
    if (!Parse(text)) continue;
    ASSERT_EQ(expr4key(expr, &key), expr4keyLen(expr)) << text;
    ++compiled;
  }
  EXPECT_GT(compiled, 1000);
  EXPECT_EQ(TakeError(), 0);
  EXPECT_THAT(boxes, testing::IsEmpty());
}

}  // namespace
