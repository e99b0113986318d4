// The pure parts of the screens after a match: the team rows' formatters and the scenario slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/screens/after/scenario_slots.h"
#include "game/screens/after/team_stat_rows.h"
#include "game/state/match_globals.h"

namespace {

TEST(TeamStatRows, WriteTheDroughtInMinutesOrInTenths) {
  struct Case {
    int ticks;
    const char* text;
  };
  const Case cases[] = {
      {450, "0:07.5"}, {65 * 60, " 1:05"}, {0, "0:00.0"}, {12 * 3600 + 59, "12:00"}};
  for (const Case& c : cases) {
    TEAMREC team{};
    MATCHGLOBALS.gameclock = 1000;
    team.lastscore = (1000 + c.ticks) | kDroughtShown;
    char text[16];
    EXPECT_STREQ(TEAMSTAT_FmtDrought(text, team), c.text) << c.ticks;
  }
  EXPECT_EQ(TEAMSTAT_Rows(TeamStatTable::kInGame).size(), 19u);
  TEAMREC team{};
  team.run = 7 | kRunShown;
  char text[16];
  EXPECT_STREQ(TEAMSTAT_FmtLongestRun(text, team), "7");
}

std::vector<uint8_t> ScenarioFile(uint32_t status, const char* title, const char* description) {
  std::vector<uint8_t> bytes(kScenarioFileBytes);
  std::memcpy(bytes.data(), &status, 4);
  std::strcpy(reinterpret_cast<char*>(bytes.data() + 4), title);
  std::strcpy(reinterpret_cast<char*>(bytes.data() + 260), description);
  return bytes;
}

TEST(ScenarioSlots, ReadOnlyFilesOfTheirSizeAndWrapTheDescriptionAtBlanks) {
  ScenarioSlot slot;
  EXPECT_FALSE(SCENARIO_Parse(std::vector<uint8_t>(791), 1, &slot));
  ASSERT_TRUE(SCENARIO_Parse(
      ScenarioFile(1, "Comeback",
                   "Down by eight\nwith two minutes left, the home side needs "
                   "stops.\n\nThen baskets, and a long-shot-without-any-blank-at-all "
                   "ending."),
      7, &slot));
  EXPECT_EQ(slot.slot, 7);
  EXPECT_EQ(slot.status, 1);
  EXPECT_STREQ(slot.title, "Comeback");
  const std::vector<std::string> lines(std::begin(slot.lines), std::end(slot.lines));
  EXPECT_EQ(lines[0], "Down by eightwith two minutes left, the ");
  EXPECT_EQ(lines[1], "home side needs stops.\nThen baskets, ");
  EXPECT_EQ(lines[2], "and a ");
  EXPECT_EQ(lines[3], "long-shot-without-any-blank-at-all ");
  EXPECT_EQ(lines[4], "ending.");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 40u);
}

TEST(ScenarioSlots, SortByTitleBothWaysAndByStatusFromTheStart) {
  std::vector<ScenarioSlot> slots(3);
  const char* titles[] = {"Overtime", "Buzzer", "Clinch"};
  for (int i = 0; i < 3; ++i) {
    slots[i].slot = static_cast<int16_t>(i * 5);
    std::strcpy(slots[i].title, titles[i]);
    slots[i].status = i == 2;
  }
  const auto order = [&] {
    std::string text;
    for (const ScenarioSlot& slot : slots) text += std::to_string(slot.slot) + " ";
    return text;
  };
  ScenarioOrder sort;
  SCENARIO_ChooseSort(sort, 1);
  SCENARIO_Sort(slots, sort);
  EXPECT_EQ(order(), "5 10 0 ");
  SCENARIO_ChooseSort(sort, 1);
  SCENARIO_Sort(slots, sort);
  EXPECT_EQ(order(), "0 10 5 ");
  SCENARIO_ChooseSort(sort, 2);
  EXPECT_FALSE(sort.reverse);
  SCENARIO_Sort(slots, sort);
  EXPECT_EQ(order(), "0 5 10 ");
}

}  // namespace
