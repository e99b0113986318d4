// How quickly a game that the matchmaker found answers, as the lobby shows it in the game's row: up
// to five bars, green for a quick game, yellow and then red for slower ones.
#pragma once

#include <cstdint>

constexpr int kMostSpeedBars = 5;

struct SpeedBars {
  int count;
  uint32_t colour;  // alpha, red, green, blue from the top byte down
};

// The bars of a latency in milliseconds: five below 80, one fewer at each of 80, 135, 200 and 245,
// none from 300 on.
SpeedBars NETCONN_SpeedBars(uint32_t latency);

// Into the current window, in a cell at (x, y) of that size: the bars side by side, two pixels
// apart, on a white cell in the selected row. Under FELOCK.
void NETCONN_DrawSpeedBars(int x, int y, int width, int height, uint32_t latency, bool selected);
