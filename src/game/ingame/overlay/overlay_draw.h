// The primitives that overlay messages draw with, in either draw mode, or measure with.
#pragma once

#include <cstdint>
#include <span>

struct DTEX_Texture;
struct Overlay;
struct SHAPE;

constexpr int kOverlayStyles = 7;

// The fill, the light edge and the dark edge of each colour style, 0xAARRGGBB.
struct OverlayStyle {
  uint32_t fill, light, dark;
};
extern const OverlayStyle kOverlayStyleColours[kOverlayStyles];
// A negative style fills with this and draws no edges.
constexpr uint32_t kOverlayTranslucentBlack = 0x80000000;

// The first call of every draw handler: 1 to draw, 0 when the message's window is already drawn.
// In draw mode 1 it makes the message's window at its measured size and selects it.
int OVERLAY_BeginDraw(Overlay* message);
void OVERLAY_EndDraw();
// Where the handler draws from: the anchor, or the anchor inside the message's window.
void OVERLAY_Origin(const Overlay* message, int* x, int* y);
// A filled box in a colour style, with one-pixel edges on request: the top and right dark, the
// left and bottom light. Nothing when it is empty after clamping to the screen.
void OVERLAY_DrawBox(int left, int top, int right, int bottom, int style, bool edges);
// A box shaded from the colour at its top to that at its bottom, straight onto the frame (draw
// mode 0 only), scaled as the boxes are.
void OVERLAY_DrawGradient(int left, int top, int right, int bottom, uint32_t top_colour,
                          uint32_t bottom_colour);
// A square texture of `side` at (x, y), in overlay space, onto the frame (draw mode 0 only).
void OVERLAY_DrawTexture(DTEX_Texture* texture, int x, int y, int side,
                         uint32_t colour = 0xFFFFFFFF);
// A line in a colour, clipped to the window or the screen. No caption draws one.
void OVERLAY_DrawLine(int x0, int y0, int x1, int y1, uint32_t colour);
// A box in a colour style with a 2-pixel dark border around three bands shaded from its fill to
// its dark edge. No caption draws one.
void OVERLAY_DrawBandBox(int left, int top, int right, int bottom, int style);
// A player's portrait in a box of kOverlayPortraitSide at (x, y): on the frame his figure of draw
// slot 0-7 in 3D on a card of his team's colours; in draw mode 1 the portrait of his atlas
// scaled into the box, or the maker's small logo for a player without one. No caption draws one.
constexpr int kOverlayPortraitSide = 96;
void OVERLAY_DrawPortraitBox(int slot, int x, int y);
// The box of draw mode 1 with a given portrait, or none.
void OVERLAY_DrawPortraitPicture(const SHAPE* portrait, int x, int y);
// The colour `part` / `parts` of the way from one colour to another, channel by channel.
uint32_t OVERLAY_MixColour(uint32_t from, uint32_t to, int part, int parts);
// The colours of titles on bars and coloured boxes, and of text on the body bars.
constexpr uint32_t kOverlayTitleColour = 0xFFFFFFFF;
constexpr uint32_t kOverlayBodyColour = 0xFF080808;
enum OverlayFontRole { kOverlayTitleFont, kOverlayBodyFont, kOverlayCaptionFont };
enum OverlayAlign { kOverlayAlignLeft, kOverlayAlignCentre, kOverlayAlignRight };

// Selects the font of a role in the present draw mode.
void OVERLAY_SelectFont(int role);
// A text in the current font, started at, centred on or ended at x. Text measures nothing.
void OVERLAY_DrawText(int x, int y, const char* text, int align);

// A statistic as "%d", "%d%%" or ".%d" (format 0, 1 or 2); empty when bit 15 is set.
void OVERLAY_FormatStat(int value, int format, std::span<char> out);
// A pair as "%d/%d" (kind 10) or "%d' %d" (kind 13); empty for any other kind.
void OVERLAY_FormatPair(int a, int b, int kind, std::span<char> out);
// The offset of the 640 x 480 overlay space on a larger screen in draw mode 1, which draws
// unscaled.
void OVERLAY_CentreOffset(int* x, int* y);
