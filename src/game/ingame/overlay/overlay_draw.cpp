#include "game/ingame/overlay/overlay_draw.h"

#include <algorithm>

#include "game/base/format.h"
#include "game/base/text_align.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_graphics.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_portraits.h"
#include "game/render/target.h"
#include "game/state/actor.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/clip.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"

const OverlayStyle kOverlayStyleColours[kOverlayStyles] = {
    {0xFFBEBEBE, 0xFFF0F0F0, 0xFF6A6A6A}, {0xFF0828A7, 0xFF6579C8, 0xFF04134E},
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0xFFB5051E, 0xFFFF0000, 0xFF7F0F0F},
    {0xFFCD9632, 0xFFFFC864, 0xFF9B6400}, {0xFFB9A5A0, 0xFFC7B6B4, 0xFF684840},
    {0xFF082083, 0xFF0829A4, 0xFF081852},
};

namespace {

constexpr int kOverlayWidth = 640, kOverlayHeight = 480;
constexpr int kPaletteDepth = 8;

int ScreenWidth() { return OverlayDrawMode == 1 ? kOverlayWidth : DISPLAYINFO.screen_width.load(); }
int ScreenHeight() {
  return OverlayDrawMode == 1 ? kOverlayHeight : DISPLAYINFO.screen_height.load();
}
float ScaleX() { return OverlayDrawMode == 1 ? 1.0f : ScreenWidth() * 0.0015625f; }
float ScaleY() { return OverlayDrawMode == 1 ? 1.0f : ScreenHeight() * 0.0020833334f; }

void Fill(int left, int top, int right, int bottom, uint32_t colour) {
  if (OverlayDrawMode == 1)
    WINDOW_fillrect(left, top, right - left, bottom - top, colour);
  else
    RENDER_DrawRect(static_cast<float>(left), static_cast<float>(top),
                    static_cast<float>(right - left), static_cast<float>(bottom - top), colour);
}

}  // namespace

int OVERLAY_BeginDraw(Overlay* message) {
  if (OVERLAYMEASURING.measuring || OverlayDrawMode != 1) return 1;
  if (message->window) return 0;
  message->window = WINDOW_new(message->right - message->left, message->bottom - message->top, 32,
                               MEM_defaultflags);
  if (!message->window) return 0;
  WINDOW_set(message->window);
  WINDOW_clear(DISPLAYINFO.depth == kPaletteDepth ? 255 : 0);
  return 1;
}

void OVERLAY_EndDraw() {}

void OVERLAY_Origin(const Overlay* message, int* x, int* y) {
  const bool inside = !OVERLAYMEASURING.measuring && OverlayDrawMode == 1;
  *x = inside ? message->originx : message->x;
  *y = inside ? message->originy : message->y;
}

void OVERLAY_DrawBox(int left, int top, int right, int bottom, int style, bool edges) {
  if (OVERLAYMEASURING.measuring) {
    OVERLAY_Widen(left, top, right, bottom);
    return;
  }
  left = std::max(0, static_cast<int>(left * ScaleX()));
  top = std::max(0, static_cast<int>(top * ScaleY()));
  right = std::min(ScreenWidth() - 1, static_cast<int>(right * ScaleX()));
  bottom = std::min(ScreenHeight() - 1, static_cast<int>(bottom * ScaleY()));
  if (right <= left || bottom <= top) return;
  if (style < 0) {
    Fill(left, top, right, bottom, kOverlayTranslucentBlack);
    return;
  }
  const OverlayStyle& colours = kOverlayStyleColours[std::min(style, kOverlayStyles - 1)];
  Fill(left, top, right, bottom, colours.fill);
  if (!edges) return;
  Fill(left, top, right, top + 1, colours.dark);
  Fill(right - 1, top, right, bottom, colours.dark);
  Fill(left, top + 1, left + 1, bottom, colours.light);
  Fill(left + 1, bottom - 1, right - 1, bottom, colours.light);
}

void OVERLAY_DrawGradient(int left, int top, int right, int bottom, uint32_t top_colour,
                          uint32_t bottom_colour) {
  if (OVERLAYMEASURING.measuring) {
    OVERLAY_Widen(left, top, right, bottom);
    return;
  }
  if (OverlayDrawMode == 1 || right <= left || bottom <= top) return;
  const float x0 = left * ScaleX(), x1 = right * ScaleX();
  const float y0 = top * ScaleY(), y1 = bottom * ScaleY();
  const BRAXELVERTEX corners[] = {
      RENDER_FlatVertex(x0, y0, top_colour), RENDER_FlatVertex(x1, y0, top_colour),
      RENDER_FlatVertex(x1, y1, bottom_colour), RENDER_FlatVertex(x0, y1, bottom_colour)};
  const intptr_t blend = RENDER_CachedState(braxel::kBlend);
  RENDER_SetState(braxel::kAdditive, false);
  RENDER_SetState(braxel::kBlend, braxel::kBlendAlpha);
  RENDER_BindTexture(nullptr);
  // Anticlockwise on the screen, as the frame's flat quads go.
  CLIP_drawquadptrs(&corners[3], &corners[2], &corners[1], &corners[0]);
  RENDER_SetState(braxel::kBlend, blend < 0 ? intptr_t{braxel::kBlendOpaque} : blend);
}

void OVERLAY_DrawTexture(DTEX_Texture* texture, int x, int y, int side, uint32_t colour) {
  if (OVERLAYMEASURING.measuring || OverlayDrawMode == 1 || !texture) return;
  const intptr_t blend = RENDER_CachedState(braxel::kBlend);
  RENDER_SetState(braxel::kAdditive, false);
  RENDER_SetState(braxel::kBlend, braxel::kBlendAlpha);
  RENDER_DrawSprite(texture, x * ScaleX(), y * ScaleY(), side * ScaleX(), side * ScaleY(), colour);
  RENDER_SetState(braxel::kBlend, blend < 0 ? intptr_t{braxel::kBlendOpaque} : blend);
}

void OVERLAY_DrawLine(int x0, int y0, int x1, int y1, uint32_t colour) {
  if (OVERLAYMEASURING.measuring) {
    OVERLAY_Widen(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    return;
  }
  if (OverlayDrawMode == 1) {
    if (GRAPH_lineclip(&x0, &y0, &x1, &y1)) GRAPH_line(x0, y0, x1, y1, colour);
    return;
  }
  RENDER_DrawLine(x0 * ScaleX(), y0 * ScaleY(), x1 * ScaleX(), y1 * ScaleY(), colour);
}

void OVERLAY_DrawBandBox(int left, int top, int right, int bottom, int style) {
  constexpr int kBorder = 2, kBands = 3;
  if (OVERLAYMEASURING.measuring) {
    OVERLAY_Widen(left, top, right, bottom);
    return;
  }
  const OverlayStyle& colours = kOverlayStyleColours[std::clamp(style, 0, kOverlayStyles - 1)];
  if (right - left <= 2 * kBorder || bottom - top <= 2 * kBorder) return;
  const auto fill = [](int l, int t, int r, int b, uint32_t colour) {
    Fill(static_cast<int>(l * ScaleX()), static_cast<int>(t * ScaleY()),
         static_cast<int>(r * ScaleX()), static_cast<int>(b * ScaleY()), colour);
  };
  fill(left, top, right, bottom, colours.dark);
  const int inner_top = top + kBorder, inner_bottom = bottom - kBorder;
  const int band = (inner_bottom - inner_top) / kBands;
  for (int i = 0; i < kBands; ++i) {
    const int band_top = inner_top + i * band;
    const int band_bottom = i == kBands - 1 ? inner_bottom : band_top + band;
    const uint32_t from = OVERLAY_MixColour(colours.fill, colours.dark, i, kBands);
    const uint32_t to = OVERLAY_MixColour(colours.fill, colours.dark, i + 1, kBands);
    // Windows take one colour a band, the frame its shading.
    if (OverlayDrawMode == 1)
      fill(left + kBorder, band_top, right - kBorder, band_bottom, from);
    else
      OVERLAY_DrawGradient(left + kBorder, band_top, right - kBorder, band_bottom, from, to);
  }
}

void OVERLAY_DrawPortraitBox(int slot, int x, int y) {
  if (OVERLAYMEASURING.measuring || OverlayDrawMode == 1)
    return OVERLAY_DrawPortraitPicture(PLRMODEL_SlotPortrait(slot), x, y);
  const ACTOR* actor = slot >= 0 && slot < plrportrait::kPortraits ? ACTOR_Object(slot) : nullptr;
  if (!actor || !actor->player) return;
  Portrait_DrawPlayer(slot, static_cast<int>(x * ScaleX()), static_cast<int>(y * ScaleY()),
                      static_cast<int>(kOverlayPortraitSide * ScaleX()),
                      static_cast<int>(kOverlayPortraitSide * ScaleY()), plrportrait::kFree);
}

void OVERLAY_DrawPortraitPicture(const SHAPE* portrait, int x, int y) {
  if (OVERLAYMEASURING.measuring) {
    OVERLAY_Widen(x, y, x + kOverlayPortraitSide, y + kOverlayPortraitSide);
    return;
  }
  if (portrait) {
    SHAPE_drawscaled(portrait, x, y, kOverlayPortraitSide, kOverlayPortraitSide);
  } else {
    OVERLAY_DrawLogo(kOverlayMakerLogo, x, y);
  }
}

uint32_t OVERLAY_MixColour(uint32_t from, uint32_t to, int part, int parts) {
  uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((from >> shift) & 0xFF),
              b = static_cast<int>((to >> shift) & 0xFF);
    mixed |= static_cast<uint32_t>(a + (b - a) * part / parts) << shift;
  }
  return mixed;
}

void OVERLAY_SelectFont(int role) {
  static constexpr int kWindowFonts[] = {kFontSmallBanner, kFontRegular, kFontSmall};
  static constexpr int kFrameFonts[] = {kFontGame2, kFontGame1, kFontGame80};
  role = std::clamp(role, 0, 2);
  FONT_Select(OverlayDrawMode == 1 ? kWindowFonts[role] : kFrameFonts[role]);
}

void OVERLAY_DrawText(int x, int y, const char* text, int align) {
  if (OVERLAYMEASURING.measuring || !text) return;
  if (OverlayDrawMode == 1) {
    TEXTALIGN_Draw(x, y, align, text);
    return;
  }
  FONT_SetScale(ScaleX(), ScaleY());
  const int width = FONT_TextWidth(kFontCurrent, text);
  const int left = static_cast<int>(x * ScaleX()) - (align == kOverlayAlignCentre  ? width / 2
                                                     : align == kOverlayAlignRight ? width
                                                                                   : 0);
  FONT_PrintAt(left, static_cast<int>(y * ScaleY()), text);
  FONT_SetScale(1, 1);
}

void OVERLAY_FormatStat(int value, int format, std::span<char> out) {
  static constexpr const char* kFormats[] = {"%d", "%d%%", ".%d"};
  if (out.empty()) return;
  out[0] = '\0';
  if ((value & 0x8000) || format < 0 || format > 2) return;
  TEXT_Format(out, kFormats[format], value);
}

void OVERLAY_FormatPair(int a, int b, int kind, std::span<char> out) {
  if (out.empty()) return;
  out[0] = '\0';
  if (kind == 10) TEXT_Format(out, "%d/%d", a, b);
  if (kind == 13) TEXT_Format(out, "%d' %d", a, b);
}

void OVERLAY_CentreOffset(int* x, int* y) {
  *x = std::max(0, (DISPLAYINFO.screen_width - kOverlayWidth) / 2);
  *y = std::max(0, (DISPLAYINFO.screen_height - kOverlayHeight) / 2);
}
