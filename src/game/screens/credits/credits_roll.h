// How the credits roll: six rows climb a pixel a step from below the screen to the heading strip,
// and each that leaves the top comes back below with the next maker. After the last the rows come
// back blank, and on the seventh blank return the credits begin again.
#pragma once

#include <array>

namespace credits {

constexpr int kRowCount = 6;
constexpr int kRowHeight = 60;
constexpr int kRowReturnY = 456;  // a row comes back here, and is cut off below it
constexpr int kFirstRowY = 480;
constexpr int kRowSpacing = 75;
constexpr int kRowRepaints = 2;

struct Row {
  int entry = -1;  // of the makers, or -1 for a blank row
  int y = 0;
  bool alternate = false;  // the pointer is on the row: its second picture
  int repaint = 0;         // repaints still to ask for
};

struct Roll {
  std::array<Row, kRowCount> rows{};
  int next = 0;         // the maker that the next returning row takes
  int blank_wraps = 0;  // rows that came back blank since the credits began
  int top_limit = 0;    // the heading strip's bottom edge
  int entries = 0;      // how many makers there are
};

// The window rows of a row to draw.
struct RowClip {
  int top, bottom;
  bool repaint;  // whether to ask the control to show what was drawn
};

// The rows below the screen, on the first makers.
void CREDITS_PlaceRollRows(Roll& roll);

// One step of 50 ms: each row climbs a pixel, and one that left the top comes back.
void CREDITS_StepRoll(Roll& roll);

// A row cut by the heading strip or the bottom edge is drawn in part, and shown twice more once it
// is whole; so is one whose picture changed.
RowClip CREDITS_ClipRow(Row& row, int top_limit);

}  // namespace credits
