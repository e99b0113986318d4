// Buttons: stock art in five colours, icons, radio buttons, and a layout's own animations.

#include <bit>

#include "controls/art.h"
#include "controls/art_pixels.h"
#include "controls/common.h"
#include "controls/library.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/colour.h"

using namespace controls;

namespace {

// These are hit anywhere in their rectangle; any other button only on its art.
constexpr uint32_t kRectangularStyles =
    VOBUTTONSTYLE_COLOURS | VOBUTTONSTYLE_ICONS | VOBUTTONSTYLE_TAB | VOBUTTONSTYLE_RECTANGULAR;
constexpr uint32_t kCaptionlessStyles = VOBUTTONSTYLE_ICONS | VOBUTTONSTYLE_RADIO;

constexpr int kDotX = 8;
constexpr int kDotY = 7;

// An icon that is pressed looks grey.
constexpr LookNames kIconParts = {"up  ", "hl  ", "gr  ", "gr  "};
constexpr LookNames kRadioParts = {"back", "hl  ", "hl  ", "back"};
constexpr LookNames kWideParts = {"up  ", "hl  ", "dn  ", "gr  "};
constexpr LookNames kLeftCaps = {"lup ", "lhl ", "ldn ", "lgr "};
constexpr LookNames kRightCaps = {"rup ", "rhl ", "rdn ", "rgr "};
constexpr LookNames kLeftTabCaps = {"upl ", "hll ", "dnl ", "grl "};
constexpr LookNames kRightTabCaps = {"upr ", "hlr ", "dnr ", "grr "};

struct Symbol {
  uint32_t style;
  ArtId art;
  LookNames& parts;
};

constexpr Symbol kSymbols[] = {
    {VOBUTTONSTYLE_ACCEPT, kAcceptArt, kIconParts},
    {VOBUTTONSTYLE_CANCEL, kCancelArt, kIconParts},
    {VOBUTTONSTYLE_SMALLACCEPT, kSmallAcceptArt, kIconParts},
    {VOBUTTONSTYLE_SMALLCANCEL, kSmallCancelArt, kIconParts},
    {VOBUTTONSTYLE_RADIO, kRadioArt, kRadioParts},
};

struct ChosenArt {
  const SHAPE* shape = nullptr;  // or the left cap
  const SHAPE* right_cap = nullptr;
  bool own = false;
};

bool IsEnabled(const KOVBUTTONDATA& button) {
  return (button.state & (VOBUTTONSTATE_ENABLED | VOBUTTONSTATE_INACTIVE)) == VOBUTTONSTATE_ENABLED;
}

// Bit n stands for colour n, from 0.
uint32_t Colours(const KOVBUTTONDATA& button) {
  return (button.style & VOBUTTONSTYLE_COLOURS) / VOBUTTONSTYLE_COLOUR1;
}

const SHAPE* CurrentFrame(BUTTONART& art) {
  if (!art.contents) return nullptr;
  art.frames = SHAPE_count(art.contents);
  return SHAPE_entry(art.contents, art.frame >= 0 && art.frame < art.frames ? art.frame : 0);
}

ChosenArt StockArt(const KOVBUTTONDATA& button, Look look) {
  for (const Symbol& symbol : kSymbols)
    if (button.style & symbol.style) return {ART_Lookup(symbol.art, symbol.parts[look])};
  if (button.style & VOBUTTONSTYLE_TAB)
    return {ART_Lookup(kTabArt, kLeftTabCaps[look]), ART_Lookup(kTabArt, kRightTabCaps[look])};
  if (!Colours(button)) return {};

  const int colour = std::countr_zero(Colours(button));
  if (button.style & VOBUTTONSTYLE_WIDE)
    return {ART_Lookup(kFirstWideButtonArt + colour, kWideParts[look])};
  const int caps = kFirstButtonCapArt + colour;
  return {ART_Lookup(caps, kLeftCaps[look]), ART_Lookup(caps, kRightCaps[look])};
}

// A button that is not a radio button looks pressed while it is set, as a transport's stop does.
bool ShownPressed(const KOVBUTTONDATA& button) {
  return !(button.style & VOBUTTONSTYLE_RADIO) && (button.state & VOBUTTONSTATE_CHECKED) &&
         IsEnabled(button);
}

ChosenArt BUTTON_SelectArt(KOVBUTTONDATA& button) {
  const Look look = ShownPressed(button)
                        ? kDown
                        : LookOf(IsEnabled(button), button.state & VOBUTTONSTATE_HOT,
                                 button.state & VOBUTTONSTATE_PRESSED);
  BUTTONART& own = look == kDown ? button.down : look == kHot ? button.highlight : button.up;
  return own.file ? ChosenArt{.shape = CurrentFrame(own), .own = true} : StockArt(button, look);
}

uint32_t BUTTON_TextColour(const KOVBUTTONDATA& button) {
  constexpr uint32_t kPushed = VOBUTTONSTATE_PRESSED | VOBUTTONSTATE_HOT;
  const bool active = (button.state & kPushed) == kPushed ||
                      (button.state & VOBUTTONSTATE_CHECKED) || IsEnabled(button);
  return active ? kCaptionColour : kGreyCaptionColour;
}

// The face between the caps, and the bevel around the whole, take their colours from the caps.
void DrawStretched(const KOVBUTTONDATA& button, const SHAPE* left, const SHAPE* right) {
  const int width = button.width;
  const int height = button.height;
  Draw(left, 0, 0);
  Draw(right, width - right->width, 0);
  ART_GradientFill(ART_PaletteColour(left, 3, 3), ART_PaletteColour(right, 3, 3), left->width, 0,
                   width - left->width - right->width, height);

  const int bevel = button.style & VOBUTTONSTYLE_TAB ? 1 : 2;
  for (int inset = 0; inset < bevel; ++inset) {
    const int length = width - 2 * inset;
    ART_GradientFill(ART_PaletteColour(left, 1, inset), ART_PaletteColour(right, 1, inset), inset,
                     inset, length, 1);
    ART_GradientFill(ART_PaletteColour(left, 1, left->height - 1 - inset),
                     ART_PaletteColour(right, 1, right->height - 1 - inset), inset,
                     height - 1 - inset, length, 1);
  }
  GRAPH_line(0, 0, 0, height, COLOUR_pack(ART_PaletteColour(left, 0, 1)));
  GRAPH_line(width - 1, 0, width - 1, height,
             COLOUR_pack(ART_PaletteColour(right, right->width - 1, 1)));
}

void BUTTON_DrawArt(const KOVBUTTONDATA& button, const ChosenArt& art) {
  if (art.own || (button.style & VOBUTTONSTYLE_FIXEDSIZE)) {
    Draw(art.shape, 0, 0);
    if (!art.own && (button.style & VOBUTTONSTYLE_RADIO) && (button.state & VOBUTTONSTATE_CHECKED))
      SHAPE_drawblend(ART_Lookup(kRadioArt, "ball"), kDotX, kDotY);
  } else if (art.shape && art.right_cap) {
    DrawStretched(button, art.shape, art.right_cap);
  }
}

void DrawCaption(const KOVBUTTONDATA& button) {
  if ((button.style & kCaptionlessStyles) || !button.caption || !*button.caption) return;
  FONT_Select(button.font);
  const TextBox text(button.caption);
  const int x = button.style & VOBUTTONSTYLE_WIDE ? (button.width - text.width) / 2
                                                  : text.CentredIn(button.width);
  Print(x, text.MiddleOf(button.height), BUTTON_TextColour(button), button.caption);
}

bool IsInside(const KOVBUTTONDATA& button, const ChosenArt& art, Pointer pointer) {
  if (art.own || !(button.style & kRectangularStyles))
    return !ART_IsMiss(art.shape, pointer.x, pointer.y);
  return pointer.x > 0 && pointer.x <= button.width && pointer.y > 0 && pointer.y <= button.height;
}

}  // namespace

int RenderButton(KOVBUTTONDATA* button) {
  if (!BeginRender(*button, VOBUTTONSTATE_VISIBLE)) return 0;
  BUTTON_DrawArt(*button, BUTTON_SelectArt(*button));
  DrawCaption(*button);
  return 0;
}

int SetButtonHitFlags(KOVBUTTONDATA* button, uint32_t keys, uint32_t point) {
  const Pointer pointer(keys, point);
  const bool inside = IsInside(*button, BUTTON_SelectArt(*button), pointer);
  const bool was_inside = button->state & VOBUTTONSTATE_INSIDE;
  const bool hot = button->state & VOBUTTONSTATE_HOT;

  UpdateState(*button, VOBUTTONSTATE_INSIDE, BitIf(inside, VOBUTTONSTATE_INSIDE));
  const bool clicked =
      UpdateState(*button, VOBUTTONSTATE_MOUSEDOWN, BitIf(pointer.down, VOBUTTONSTATE_MOUSEDOWN));
  if (button->state & VOBUTTONSTATE_HELD) return clicked || was_inside != hot;
  return UpdateState(*button, VOBUTTONSTATE_HOT | VOBUTTONSTATE_PRESSED,
                     BitIf(inside, VOBUTTONSTATE_HOT) | BitIf(pointer.down, VOBUTTONSTATE_PRESSED));
}

// Of several styles the last here decides, although drawing goes by the first.
void GetButtonControlDimensions(const KOVBUTTONDATA* button, int* width, int* height) {
  const auto take_height = [&](const SHAPE* cap) {
    *width = button->width;
    *height = cap->height;
  };
  if (Colours(*button)) {
    const int colour = std::bit_width(Colours(*button)) - 1;
    if (button->style & VOBUTTONSTYLE_WIDE) {
      TakeSize(ART_Lookup(kFirstWideButtonArt + colour, kWideParts[kUp]), width, height);
    } else {
      take_height(ART_Lookup(kFirstButtonCapArt + colour, kRightCaps[kUp]));
    }
  }
  for (const Symbol& symbol : kSymbols)
    if (button->style & symbol.style) TakeSize(ART_First(symbol.art), width, height);
  if (button->style & VOBUTTONSTYLE_TAB) take_height(ART_First(kTabArt));
  for (const BUTTONART* own : {&button->highlight, &button->down, &button->up})
    if (own->file) TakeSize(own->shape, width, height);
}
