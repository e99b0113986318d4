#include "game/ingame/overlay/overlay_table.h"

#include "game/ingame/overlay/overlay_aim.h"
#include "game/ingame/overlay/overlay_clocks.h"
#include "game/ingame/overlay/overlay_headline.h"
#include "game/ingame/overlay/overlay_scorebar.h"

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
  return {x, y, 120, kOverlayQueueReplace, kOverlayStatic, init, draw, nullptr};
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
  Tiled(-1, -1), Tiled(-1, -1),         // 7, 8 the shoot-out score meters
  Tiled(-1, -1),                        // 9 the shoot-out score to beat
  // 10-24 the team statistic panels
  Row(0, 402, 120, kOverlayFromBottom), Row(0, 402, 120, kOverlayFromBottom),
  Row(0, 402, 120, kOverlayFromBottom), Row(0, 402, 120, kOverlayFromBottom),
  Row(0, 402, 120, kOverlayFromBottom), Row(0, 402, 120, kOverlayFromBottom),
  Row(0, 402, 120, kOverlayFromBottom), Row(0, 402, 120, kOverlayFromBottom),
  Row(0, 402, 120, kOverlayFromBottom), Row(0, 402, 120, kOverlayFromBottom),
  Row(0, 402, 120, kOverlayFromBottom), Row(0, 402, 120, kOverlayFromBottom),
  Row(0, 402, 120, kOverlayFromBottom), Row(0, 402, 120, kOverlayFromBottom),
  Row(0, 402, 120, kOverlayFromBottom),
  // 25-29 the player captions
  Row(0, 403, 180, kOverlayFromBottom), Row(0, 403, 180, kOverlayFromBottom),
  Row(0, 403, 180, kOverlayFromBottom), Row(0, 403, 120, kOverlayFromBottom),
  Row(0, 403, 120, kOverlayFromBottom),
  Row(0, 404, 120, kOverlayFromBottom, kOverlayQueueAppend),  // 30 the substitution
  Row(0, 402, 120, kOverlayFromBottom),                       // 31 the arena introduction
  Row(0, 396, 120, kOverlayFromBottom), Row(0, 396, 120, kOverlayFromBottom),  // 32, 33 the score
  Row(0, 403, 120, kOverlayFromBottom),  // 34 the scoring run
  Row(0, 403, 120, kOverlayFromBottom),  // 35 the scoring drought
  Row(320, 0, 120, kOverlayFromTop, kOverlayQueueReplace, nullptr, OVERLAY_DrawHeadline),  // 36
  // 37-41 the call captions
  Row(320, 53, 120, kOverlayStatic), Row(320, 53, 120, kOverlayStatic),
  Row(320, 53, 120, kOverlayStatic), Row(320, 53, 120, kOverlayStatic),
  Row(320, 53, 120, kOverlayStatic),
  // 42-45 the play-call cards, offence and defence at the left, then at the right
  Row(0, 100, 120, kOverlayStatic), Row(0, 100, 120, kOverlayStatic),
  Row(490, 100, 120, kOverlayStatic), Row(490, 100, 120, kOverlayStatic),
  Tiled(320, 461),                       // 46 an attached window
  Row(320, 240, 120, kOverlayStatic, kOverlayQueueReplace, OVERLAY_InitStatus,
      OVERLAY_DrawStatus),  // 47 the centre status message
  Row(320, 105, 180, kOverlayStatic),    // 48 a help hint
  Row(0, 403, 120, kOverlayStatic),      // 49 a one-on-one ruling
  Row(0, 403, 180, kOverlayFromBottom),  // 50 a player line's header
  Row(0, 403, 240, kOverlayFromBottom),  // 51 a player statistic panel
  // 52-59 the player statistic panels
  Row(0, 403, 180, kOverlayFromBottom), Row(0, 403, 180, kOverlayFromBottom),
  Row(0, 403, 180, kOverlayFromBottom), Row(0, 403, 180, kOverlayFromBottom),
  Row(0, 403, 180, kOverlayFromBottom), Row(0, 403, 180, kOverlayFromBottom),
  Row(0, 403, 180, kOverlayFromBottom), Row(0, 403, 180, kOverlayFromBottom),
};
// clang-format on
