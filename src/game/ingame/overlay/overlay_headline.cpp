#include "game/ingame/overlay/overlay_headline.h"

#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "vaun/font/game_font.h"

namespace {

constexpr int kRowHeight = 19;
constexpr int kTextMargin = 22;
constexpr int kHeadlineStyle = 1;
constexpr int kStatusHold = 180;

}  // namespace

void OVERLAY_DrawHeadline(Overlay* message) {
  if (!message->visible || !OVERLAY_BeginDraw(message)) return;
  int x, y;
  OVERLAY_Origin(message, &x, &y);
  OVERLAY_SelectFont(kOverlayTitleFont);
  const int width = FONT_TextWidth(kFontCurrent, message->text) + kTextMargin;
  OVERLAY_DrawBox(x - width / 2, y, x - width / 2 + width, y + kRowHeight, kHeadlineStyle, true);
  FONT_SetColour(kOverlayTitleColour);
  OVERLAY_DrawText(x, y + ((kRowHeight - FONT_Height(kFontCurrent)) >> 1), message->text,
                   kOverlayAlignCentre);
  OVERLAY_EndDraw();
}

void OVERLAY_InitStatus(Overlay* message) { message->visible = 0; }

void OVERLAY_DrawStatus(Overlay* message) {
  if (!message->visible) return;
  message->hold = kStatusHold;
  OVERLAY_DrawHeadline(message);
}
