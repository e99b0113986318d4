#include "game/ingame/overlay/overlay_scorebar.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/replay.h"
#include "game/state/team_record.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr int kTicksPerMinute = 3600;
constexpr int kLineHeight = 20;
constexpr int kTopBoxBottom = 39;
constexpr int kSeparatorStyle = 1;
constexpr int kCloseStyle = 3;
constexpr int kAwaySide = 5;
constexpr int kPaletteDepth = 8;
constexpr const char* kPeriodKeys[] = {"GLOBALTXT_1ST", "GLOBALTXT_2ND", "GLOBALTXT_3RD",
                                       "GLOBALTXT_4TH", "GLOBALTXT_OVT"};
constexpr const char kNeedTwo[] = "GLOBALTXT_ONE_OVL_NEED2";

// The caches of the last drawn bar, in the message's values.
enum { kCachedSeconds, kCachedHome, kCachedAway, kCachedPossession };

OVERLAYSCOREBAR& B = OVERLAYSCOREBARDATA;

void CopyName(char* to, const char* from, size_t from_size, bool upper) {
  const size_t n = std::min(strnlen(from, from_size), sizeof(B.home) - 1);
  for (size_t i = 0; i < n; ++i)
    to[i] = upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(from[i]))) : from[i];
  to[n] = '\0';
}

int Width(const char* text) { return FONT_TextWidth(kFontCurrent, text); }

bool Hidden() {
  if (!DETAILSVARS.smallscoreovl || (REPLAYDATA.transport & kReplayActive)) return true;
  const int s = MATCHGLOBALS.situation;
  if (s != kSituationInbound && s != kSituationCheck && s != kSituationShotAim &&
      s != kSituationDunkAim && s != kSituationFreeThrow)
    return false;
  const int player = MATCHGLOBALS.situationplayer;
  if (player < 0 || player >= 10 || !ACTOR_Object(player)) return false;
  return ACTOR_Object(player)->user > kComputerControlled;
}

bool Unchanged(const Overlay* m) {
  return !OVERLAYMEASURING.measuring && MATCHGLOBALS.gameclock >= kTicksPerMinute &&
         m->values[kCachedSeconds] == (MATCHGLOBALS.gameclock + 59) / 60 &&
         m->values[kCachedHome] == TEAMRECS[0].score &&
         m->values[kCachedAway] == TEAMRECS[1].score &&
         m->values[kCachedPossession] == CURRENTBALL->possession;
}

// One line: the name, the possession mark after the longer name, the score at the right.
void DrawLine(int x, int y, const char* name, int side, int score) {
  const int body = (kLineHeight - FONT_Height(kFontCurrent)) >> 1;
  OVERLAY_DrawText(x + 2, y + body, name, kOverlayAlignLeft);
  if (CURRENTBALL->possession == side && !GAMESETUP.oneonone && !MATCHGLOBALS.situation &&
      CURRENTBALL->state != kBallShot) {
    const int longer = std::max(Width(B.home), Width(B.away));
    OVERLAY_DrawText(x + longer + 2, y + body, " {", kOverlayAlignLeft);
  }
  char text[8];
  TEXT_Format(text, "%3d", score);
  OVERLAY_DrawText(x + B.width - 3, y + body, text, kOverlayAlignRight);
}

}  // namespace

const char* OVERLAY_PeriodName() {
  const MatchGlobals& g = MATCHGLOBALS;
  const int period = g.period == kGameOverPeriod ? g.lastperiod : g.period;
  return TEXT_Get(kPeriodKeys[std::clamp<int>(period, 0, kOvertimePeriod)]);
}

void OVERLAY_FormatClock(std::span<char> out) {
  const int g = MATCHGLOBALS.gameclock;
  if ((g + 5) / kTicksPerMinute != 0) {
    TEXT_Format(out, "%2d:%02d", (g + 55) / kTicksPerMinute, ((g + 55) / 60) % 60);
    return;
  }
  const int b = (g + 5) / 6;
  TEXT_Format(out, "%2d.%1d ", b / 10, b % 10);
}

void OVERLAY_MeasureScoreBar(bool oneonone) {
  B.width = 84;
  B.height = 58;
  if (!oneonone) {
    CopyName(B.home, MATCHSETUP.home_team.ABBREV, sizeof(MATCHSETUP.home_team.ABBREV), true);
    CopyName(B.away, MATCHSETUP.away_team.ABBREV, sizeof(MATCHSETUP.away_team.ABBREV), true);
    return;
  }
  OVERLAY_SelectFont(kOverlayBodyFont);
  B.width = Width(TEXT_Get(kNeedTwo));
  B.home[0] = B.away[0] = '\0';
  for (int side = 0; side < 2; ++side) {
    const ACTOR* first = ACTOR_Object(side * kAwaySide);
    if (!first) continue;
    char* name = side ? B.away : B.home;
    CopyName(name, first->name, sizeof(first->name), false);
    B.width = std::max(B.width, Width(name) + 33);
  }
  B.width += 10;
}

bool OVERLAY_IsOneOnOneClose() {
  const int home = TEAMRECS[0].score, away = TEAMRECS[1].score;
  const int target = GAMESETUP.ptstowin - 1;
  return std::abs(home - away) <= 1 && (home >= target || away >= target);
}

void OVERLAY_InitScoreBar(Overlay*) { OVERLAY_MeasureScoreBar(GAMESETUP.oneonone != 0); }

void OVERLAY_DrawScoreBar(Overlay* m) {
  m->visible = !Hidden();
  if (!m->visible) return;
  if (OverlayDrawMode == 1 && !OVERLAYMEASURING.measuring) {
    if (!m->window) {
      m->window = WINDOW_new(B.width, B.height, 32, MEM_defaultflags);
      if (!m->window) return;
      m->values[kCachedSeconds] = m->values[kCachedHome] = -1;
      m->values[kCachedAway] = m->values[kCachedPossession] = -1;
      m->originx = m->originy = 0;
      m->right = B.width;
      m->bottom = B.height;
    }
    if (Unchanged(m)) return;
    WINDOW_set(m->window);
    WINDOW_clear(DISPLAYINFO.depth == kPaletteDepth ? 255 : 0);
  }
  int x, y;
  OVERLAY_Origin(m, &x, &y);
  OVERLAY_DrawBox(x, y, x + B.width, y + kTopBoxBottom, -1, false);
  OVERLAY_SelectFont(kOverlayBodyFont);
  FONT_SetColour(kOverlayTitleColour);
  DrawLine(x, y, B.away, kAwaySide, TEAMRECS[1].score);
  OVERLAY_DrawBox(x + 2, y + kLineHeight, x + B.width - 3, y + kLineHeight + 1, kSeparatorStyle,
                  false);
  DrawLine(x, y + kLineHeight, B.home, 0, TEAMRECS[0].score);
  const int body = (kLineHeight - FONT_Height(kFontCurrent)) >> 1;
  const int third = y + kTopBoxBottom;
  if (!GAMESETUP.oneonone) {
    OVERLAY_DrawBox(x, third, x + B.width, y + B.height, kSeparatorStyle, true);
    OVERLAY_DrawText(x + 2, third + body, OVERLAY_PeriodName(), kOverlayAlignLeft);
    char clock[16];
    OVERLAY_FormatClock(clock);
    const size_t n = std::strlen(clock);
    if (n && clock[n - 1] == ' ') clock[n - 1] = '\0';
    OVERLAY_DrawText(x + B.width - 3, third + body, clock, kOverlayAlignRight);
  } else if (OVERLAY_IsOneOnOneClose()) {
    OVERLAY_DrawBox(x, third, x + B.width, y + B.height, kCloseStyle, true);
    OVERLAY_DrawText(x + B.width / 2, third + body, TEXT_Get(kNeedTwo), kOverlayAlignCentre);
  }
  m->values[kCachedSeconds] = (MATCHGLOBALS.gameclock + 59) / 60;
  m->values[kCachedHome] = TEAMRECS[0].score;
  m->values[kCachedAway] = TEAMRECS[1].score;
  m->values[kCachedPossession] = CURRENTBALL->possession;
  OVERLAY_EndDraw();
}

void OVERLAY_InitDemoCaption(Overlay* m) {
  std::snprintf(m->text, sizeof(m->text), "%s", TEXT_Get("GLOBALTXT_DEMOMODE"));
  m->visible = 1;
}

void OVERLAY_DrawDemoCaption(Overlay* m) {
  constexpr int kWidth = 82, kHeight = 17;
  m->visible = GAMESETUP.attractstate != 0;
  if (!m->visible) {
    if (m->window) WINDOW_destroy(m->window);
    m->window = nullptr;
    return;
  }
  if (OverlayDrawMode == 1 && !OVERLAYMEASURING.measuring) {
    if (!m->window) {
      m->window = WINDOW_new(kWidth, kHeight, 32, MEM_defaultflags);
      if (!m->window) return;
      m->originx = m->originy = 0;
      m->right = kWidth;
      m->bottom = kHeight;
    }
    WINDOW_set(m->window);
    WINDOW_clear(DISPLAYINFO.depth == kPaletteDepth ? 255 : 0);
  }
  int x, y;
  OVERLAY_Origin(m, &x, &y);
  OVERLAY_SelectFont(kOverlayCaptionFont);
  OVERLAY_DrawBox(x, y, x + kWidth, y + kHeight, kSeparatorStyle, true);
  FONT_SetColour(kOverlayTitleColour);
  OVERLAY_DrawText(x + kWidth / 2, y + 3, m->text, kOverlayAlignCentre);
  OVERLAY_EndDraw();
}
