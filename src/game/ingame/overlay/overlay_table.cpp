#include "game/ingame/overlay/overlay_table.h"

#include "game/ingame/overlay/overlay_aim.h"
#include "game/ingame/overlay/overlay_captions.h"
#include "game/ingame/overlay/overlay_cards.h"
#include "game/ingame/overlay/overlay_clocks.h"
#include "game/ingame/overlay/overlay_headline.h"
#include "game/ingame/overlay/overlay_meters.h"
#include "game/ingame/overlay/overlay_scorebar.h"
#include "game/ingame/overlay/overlay_tiles.h"

void OVERLAY_BlitNothing(Overlay*) {}

namespace {

constexpr OVERLAYROW Row(int32_t x, int32_t y, int32_t hold, int32_t group,
                         int32_t queue = kOverlayQueueReplace, OverlayHandler init = nullptr,
                         OverlayHandler draw = nullptr) {
  return {x, y, hold, queue, group, init, draw, OVERLAY_BlitNothing};
}

// The clocks, meters and row 46 upload their windows into tiles; their rows get that blit.
constexpr OVERLAYROW Tiled(int32_t x, int32_t y, OverlayHandler init = nullptr,
                           OverlayHandler draw = nullptr) {
  return {x, y, 120, kOverlayQueueReplace, kOverlayStatic, init, draw, OVERLAY_BlitTiles};
}

constexpr OVERLAYROW TeamStat() {
  return Row(0, 402, 120, kOverlayFromBottom, kOverlayQueueReplace, OVERLAY_InitTeamStat,
             OVERLAY_DrawTeamStat);
}

constexpr OVERLAYROW Caption(int32_t hold) {
  return Row(0, 403, hold, kOverlayFromBottom, kOverlayQueueReplace, OVERLAY_InitPlayerCaption,
             OVERLAY_DrawPlayerCaption);
}

constexpr OVERLAYROW Strip(int32_t y, OverlayHandler init) {
  return Row(0, y, 120, kOverlayFromBottom, kOverlayQueueReplace, init, OVERLAY_DrawStrip);
}

constexpr OVERLAYROW Call() {
  return Row(320, 53, 120, kOverlayStatic, kOverlayQueueReplace, OVERLAY_InitCall,
             OVERLAY_DrawCall);
}

constexpr OVERLAYROW Card(int32_t x) {
  return Row(x, 100, 120, kOverlayStatic, kOverlayQueueReplace, nullptr, OVERLAY_DrawPlayCard);
}

constexpr OVERLAYROW PlayerStat(int32_t hold) {
  return Row(0, 403, hold, kOverlayFromBottom, kOverlayQueueReplace, OVERLAY_InitPlayerStat,
             OVERLAY_DrawPlayerStat);
}

}  // namespace

// clang-format off
OVERLAYROW OverlayMessageTable[kOverlayMessageCount] = {
  Tiled(-1, -1, OVERLAY_InitGameClock, OVERLAY_DrawGameClock),  // 0 the game clock, last minute
  Tiled(630, 20, nullptr, OVERLAY_DrawShotClock),  // 1 the shot clock
  Row(10, 10, 120, kOverlayStatic, kOverlayQueueReplace, OVERLAY_InitScoreBar,
      OVERLAY_DrawScoreBar),  // 2 the score bar
  Row(279, 0, 120, kOverlayStatic, kOverlayQueueReplace, OVERLAY_InitDemoCaption,
      OVERLAY_DrawDemoCaption),  // 3 the demo caption
  Tiled(-1, -1, OVERLAY_InitAimMeter, OVERLAY_DrawAimMeter),  // 4 the aiming meter
  Tiled(-1, -1, OVERLAY_InitShootoutClock, OVERLAY_DrawShootoutClock),  // 5, 6 the shoot-out
  Tiled(-1, -1, OVERLAY_InitShootoutClock, OVERLAY_DrawShootoutClock),  // clocks
  Tiled(-1, -1, OVERLAY_InitScoreMeter, OVERLAY_DrawScoreMeter),  // 7, 8 the shoot-out score
  Tiled(-1, -1, OVERLAY_InitScoreMeter, OVERLAY_DrawScoreMeter),  // meters
  Tiled(-1, -1),                        // 9 the shoot-out score to beat
  // 10-24 the team statistic panels; 10-13 have nothing to show
  TeamStat(), TeamStat(), TeamStat(), TeamStat(), TeamStat(), TeamStat(), TeamStat(), TeamStat(),
  TeamStat(), TeamStat(), TeamStat(), TeamStat(), TeamStat(), TeamStat(), TeamStat(),
  // 25-29 the player captions
  Caption(180), Caption(180), Caption(180), Caption(120), Caption(120),
  Row(0, 404, 120, kOverlayFromBottom, kOverlayQueueAppend, nullptr,
      OVERLAY_DrawSubstitution),  // 30 the substitution
  Strip(402, OVERLAY_InitArena),  // 31 the arena introduction
  Row(0, 396, 120, kOverlayFromBottom, kOverlayQueueReplace, OVERLAY_InitScorePanel,
      OVERLAY_DrawScorePanel),  // 32 the score
  Row(0, 396, 120, kOverlayFromBottom, kOverlayQueueReplace, OVERLAY_InitScorePanel,
      OVERLAY_DrawScorePanel),  // 33
  Strip(403, OVERLAY_InitRun),      // 34 the scoring run
  Strip(403, OVERLAY_InitDrought),  // 35 the scoring drought
  Row(320, 0, 120, kOverlayFromTop, kOverlayQueueReplace, nullptr, OVERLAY_DrawHeadline),  // 36
  // 37-41 the call captions
  Call(), Call(), Call(), Call(), Call(),
  // 42-45 the play-call cards, offence and defence at the left, then at the right
  Card(0), Card(0), Card(490), Card(490),
  Tiled(320, 461),                       // 46 an attached window
  Row(320, 240, 120, kOverlayStatic, kOverlayQueueReplace, OVERLAY_InitStatus,
      OVERLAY_DrawStatus),  // 47 the centre status message
  Row(320, 105, 180, kOverlayStatic, kOverlayQueueReplace, OVERLAY_InitHint,
      OVERLAY_DrawHint),  // 48 a help hint
  Row(0, 403, 120, kOverlayStatic, kOverlayQueueReplace, OVERLAY_InitRuling,
      OVERLAY_DrawRuling),  // 49 a one-on-one ruling
  Row(0, 403, 180, kOverlayFromBottom, kOverlayQueueReplace, OVERLAY_InitLineHeader,
      OVERLAY_DrawLineHeader),  // 50 a player line's header
  PlayerStat(240),  // 51 a player statistic panel
  // 52-59 the player statistic panels
  PlayerStat(180), PlayerStat(180), PlayerStat(180), PlayerStat(180), PlayerStat(180),
  PlayerStat(180), PlayerStat(180), PlayerStat(180),
};
// clang-format on
