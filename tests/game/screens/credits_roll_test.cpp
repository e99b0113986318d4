// The credits' roll: rows climb, come back with the next maker, go blank and begin again.
#include <gtest/gtest.h>

#include "game/screens/credits/credits_roll.h"
#include "game/screens/credits/credits_table.h"

namespace {

using namespace credits;

constexpr int kTopLimit = 77;

Roll Placed(int entries) {
  Roll roll;
  roll.top_limit = kTopLimit;
  roll.entries = entries;
  CREDITS_PlaceRollRows(roll);
  return roll;
}

// Steps until the first row comes back, which it does at the return line.
int StepsToFirstReturn(Roll& roll) {
  const int entry = roll.rows[0].entry, blank_wraps = roll.blank_wraps;
  int steps = 0;
  while (roll.rows[0].entry == entry && roll.blank_wraps == blank_wraps) {
    CREDITS_StepRoll(roll);
    ++steps;
  }
  EXPECT_EQ(roll.rows[0].y, kRowReturnY);
  return steps;
}

TEST(CreditsRoll, RowsStartBelowTheScreenAndComeBackWithTheNextMaker) {
  Roll roll = Placed(kMakerCount);
  for (int index = 0; index < kRowCount; ++index) {
    EXPECT_EQ(roll.rows[index].entry, index);
    EXPECT_EQ(roll.rows[index].y, kFirstRowY + kRowSpacing * index);
  }
  // A row comes back once it is more than its height above the heading strip's edge.
  EXPECT_EQ(StepsToFirstReturn(roll), kFirstRowY - (kTopLimit - kRowHeight) + 1);
  EXPECT_EQ(roll.rows[0].entry, kRowCount);
  EXPECT_EQ(roll.rows[1].y, kFirstRowY + kRowSpacing - (kFirstRowY - kTopLimit + kRowHeight + 1));
  EXPECT_EQ(roll.next, kRowCount + 1);
}

TEST(CreditsRoll, AfterTheLastMakerRowsComeBackBlankAndTheSeventhBlankBeginsAgain) {
  Roll roll = Placed(kRowCount);  // every maker is on a row from the start
  StepsToFirstReturn(roll);
  EXPECT_EQ(roll.rows[0].entry, -1);
  EXPECT_EQ(roll.blank_wraps, 1);
  int blank_wraps = 1;
  while (roll.blank_wraps != 0) {
    blank_wraps = roll.blank_wraps;
    CREDITS_StepRoll(roll);
  }
  EXPECT_EQ(blank_wraps, 7);
  EXPECT_EQ(roll.next, 0);
  // The next row to come back shows the first maker again.
  while (roll.next == 0) CREDITS_StepRoll(roll);
  int shown = 0;
  for (const Row& row : roll.rows) shown += row.entry == 0 && row.y == kRowReturnY;
  EXPECT_EQ(shown, 1);
}

TEST(CreditsRoll, ACutRowIsDrawnInPartAndShownTwiceMoreOnceWhole) {
  struct Case {
    int y, repaint_before, top, bottom;
    bool repaint;
    int repaint_after;
  };
  const Case cases[] = {
      {kTopLimit - 20, 0, 20, kRowHeight, true, kRowRepaints},  // under the heading strip
      {kRowReturnY - 10, 0, 0, 10, true, kRowRepaints},         // below the bottom edge
      {200, 2, 0, kRowHeight, true, 1},                         // whole, still to be shown
      {200, 1, 0, kRowHeight, true, 0},
      {200, 0, 0, kRowHeight, false, 0},  // moved, and nothing else changed
  };
  for (const Case& c : cases) {
    Row row;
    row.y = c.y;
    row.repaint = c.repaint_before;
    const RowClip clip = CREDITS_ClipRow(row, kTopLimit);
    EXPECT_EQ(clip.top, c.top) << c.y;
    EXPECT_EQ(clip.bottom, c.bottom) << c.y;
    EXPECT_EQ(clip.repaint, c.repaint) << c.y << " " << c.repaint_before;
    EXPECT_EQ(row.repaint, c.repaint_after) << c.y << " " << c.repaint_before;
  }
}

TEST(CreditsTable, HeadingsComeInTheirOrderAndEveryPersonHasAPortrait) {
  const int headings[] = {4, 5, 1, 2, 3, 7, 6, 8, 40};
  int next = 0;
  for (const Maker& maker : kMakers) {
    if (maker.heading) {
      ASSERT_LT(next, std::ssize(headings));
      EXPECT_EQ(maker.heading, headings[next++]);
      EXPECT_STREQ(maker.last, "");
    } else {
      EXPECT_EQ(*maker.first != '\0', *maker.portrait != '\0') << maker.first;
    }
  }
  EXPECT_EQ(next, std::ssize(headings));
  EXPECT_EQ(kMakers[0].heading, 4);
}

}  // namespace
