// The score bar in the top-left corner of a match, the game clock's text, and the demo caption.
#pragma once

#include <cstdint>
#include <span>

struct Overlay;

struct OVERLAYSCOREBAR {
  int32_t width, height;
  char home[20], away[20];  // the names on the bar
};

inline OVERLAYSCOREBAR OVERLAYSCOREBARDATA;

// The name of the period on the clock: after the final buzzer, of the period that ended the match.
const char* OVERLAY_PeriodName();
// The game clock as " m:ss" or, below a minute, "ss.t ".
void OVERLAY_FormatClock(std::span<char> out);
// The bar's size and names, from the match's teams or, one-on-one, its two players.
void OVERLAY_MeasureScoreBar(bool oneonone);
// Whether a one-on-one game is one basket from its end with the scores level or one apart.
bool OVERLAY_IsOneOnOneClose();

void OVERLAY_InitScoreBar(Overlay* message);
void OVERLAY_DrawScoreBar(Overlay* message);
// "Demo" at the top of the attract mode's matches.
void OVERLAY_InitDemoCaption(Overlay* message);
void OVERLAY_DrawDemoCaption(Overlay* message);
