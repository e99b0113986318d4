#include "game/screens/credits/credits_roll.h"

namespace credits {

namespace {

// The credits begin again when a seventh row comes back blank.
constexpr int kBlankWrapsToRestart = 6;

}  // namespace

void CREDITS_PlaceRollRows(Roll& roll) {
  roll.next = 0;
  for (int index = 0; index < kRowCount; ++index) {
    Row& row = roll.rows[index];
    row.entry = roll.next < roll.entries ? roll.next : -1;
    ++roll.next;
    row.y = kFirstRowY + kRowSpacing * index;
  }
}

void CREDITS_StepRoll(Roll& roll) {
  if (roll.blank_wraps > kBlankWrapsToRestart) {
    roll.next = 0;
    roll.blank_wraps = 0;
  }
  for (Row& row : roll.rows) {
    --row.y;
    if (row.y >= roll.top_limit - kRowHeight) continue;
    if (roll.next >= roll.entries) {
      row.entry = -1;
      ++roll.blank_wraps;
    } else {
      row.entry = roll.next++;
    }
    row.y = kRowReturnY;
  }
}

RowClip CREDITS_ClipRow(Row& row, int top_limit) {
  RowClip clip = {0, kRowHeight, true};
  if (row.y < top_limit) {
    row.repaint = kRowRepaints;
    clip.top = top_limit - row.y;
  } else if (row.y + kRowHeight > kRowReturnY) {
    row.repaint = kRowRepaints;
    clip.bottom = kRowReturnY - row.y;
  } else if (row.repaint > 0) {
    --row.repaint;
  } else {
    // Moving the window has shown it where it now is.
    clip.repaint = false;
  }
  return clip;
}

}  // namespace credits
