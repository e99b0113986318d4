// Scroll bars and sliders. The front end turns values into pixels; the thumb is drawn where the
// record says that it is.

#include <algorithm>
#include <cstdio>
#include <span>

#include "controls/art.h"
#include "controls/common.h"
#include "controls/library.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/windows/window.h"

using namespace controls;

namespace {

constexpr int kThumbTextSize = 50;

// The names of a part while the control is enabled, and while it is not.
struct Greyable {
  const char* enabled;
  const char* disabled;
};

struct ThumbParts {
  const char* middle;
  const char* start;  // the top or left cap
  const char* end;
};

struct Kind {
  uint32_t style;
  ArtId art;
  int rim;  // of the track around the arrows and the thumb
  Greyable track;
  Greyable track_start, track_end;
  Greyable fill;
  LookNames first_arrow, second_arrow;
  ThumbParts thumb, held_thumb, grey_thumb;
};

constexpr Kind kVerticalBar = {
    .style = VOSLIDERSTYLE_VERTICAL,
    .art = kScrollBarArt,
    .rim = 1,
    .track = {"vbm ", "vbmg"},
    .first_arrow = {"vtup", "vthl", "vtdn", "vtgr"},
    .second_arrow = {"vbup", "vbhl", "vbdn", "vbgr"},
    .thumb = {"vtmu", "vttu", "vtbu"},
    .held_thumb = {"vtmh", "vtth", "vtbh"},
    .grey_thumb = {"vtmg", "vttg", "vtbg"},
};

constexpr Kind kHorizontalBar = {
    .style = VOSLIDERSTYLE_SCROLLBAR,
    .art = kScrollBarArt,
    .rim = 1,
    .track = {"hbm ", "hbmg"},
    .first_arrow = {"hrup", "hrhl", "hrdn", "hrgr"},
    .second_arrow = {"hlup", "hlhl", "hldn", "hlgr"},
    .thumb = {"htmu", "htlu", "htru"},
    .held_thumb = {"htmh", "htlh", "htrh"},
    .grey_thumb = {"htmg", "htlg", "htrg"},
};

constexpr Kind kArrowBar = {
    .style = VOSLIDERSTYLE_ARROWBAR,
    .art = kArrowBarArt,
    .track = {"hori", "hori"},
    .first_arrow = {"rup ", "rhl ", "rdn ", "rup "},
    .second_arrow = {"lup ", "lhl ", "ldn ", "lup "},
    .thumb = {"tmup", "tlup", "trup"},
    .held_thumb = {"tmhl", "tlhl", "trhl"},
    .grey_thumb = {"tmup", "tlup", "trup"},
};

constexpr Kind kKnob = {
    .style = VOSLIDERSTYLE_KNOB,
    .art = kKnobArt,
    .track = {"hori", "horg"},
    .track_start = {"left", "lefg"},
    .track_end = {"rite", "ritg"},
    .fill = {"fill", "filg"},
    .thumb = {"thum"},
    .held_thumb = {"thum"},
    .grey_thumb = {"thmg"},
};

constexpr Kind kGridBar = {
    .style = VOSLIDERSTYLE_GRIDBAR | VOSLIDERSTYLE_GRIDBAR2,
    .art = kGridBarArt,
    .rim = 1,
    .track = {"hmid", "hmig"},
    .track_start = {"hlft", "hlfg"},
    .track_end = {"hrit", "hrig"},
    .fill = {"fill", "filg"},
    .first_arrow = {"rup ", "rhl ", "rdn ", "rgr "},
    .second_arrow = {"lup ", "lhl ", "ldn ", "lgr "},
    .thumb = {"tmup", "tlup", "trup"},
    .held_thumb = {"tmhl", "tlhl", "trhl"},
    .grey_thumb = {"tmgr", "tlgr", "trgr"},
};

// Null for a style that names none.
const Kind* KindOf(uint32_t style) {
  for (const Kind* kind : {&kVerticalBar, &kHorizontalBar, &kArrowBar, &kKnob, &kGridBar})
    if (style & kind->style) return kind;
  return nullptr;
}

// The horizontal bar's track serves whenever no other kind is named.
const Kind& TrackKindOf(uint32_t style) {
  const Kind* kind = KindOf(style & ~kHorizontalBar.style);
  return kind ? *kind : kHorizontalBar;
}

const SHAPE* Part(const Kind& kind, const char* name) {
  return name ? ART_Lookup(kind.art, name) : nullptr;
}

bool IsEnabled(const KOVSLIDERDATA& slider) { return slider.state & VOSLIDERSTATE_ENABLED; }

const SHAPE* Part(const Kind& kind, Greyable names, const KOVSLIDERDATA& slider) {
  return Part(kind, IsEnabled(slider) ? names.enabled : names.disabled);
}

// The moving parts in their present looks; null where the kind has none.
struct Pieces {
  const SHAPE* first_arrow;
  const SHAPE* second_arrow;
  const SHAPE* middle;
  const SHAPE* start;
  const SHAPE* end;
  const SHAPE* fill;
};

Pieces ChoosePieces(const KOVSLIDERDATA& slider, const Kind& kind) {
  const auto look = [&](uint32_t zone) {
    return LookOf(IsEnabled(slider), slider.state & zone, slider.state & VOSLIDERSTATE_MOUSEDOWN);
  };
  const Look thumb_look = look(VOSLIDERSTATE_ONTHUMB);
  const ThumbParts& thumb = thumb_look == kGrey   ? kind.grey_thumb
                            : thumb_look == kDown ? kind.held_thumb
                                                  : kind.thumb;
  return {Part(kind, kind.first_arrow[look(VOSLIDERSTATE_ONFIRSTARROW)]),
          Part(kind, kind.second_arrow[look(VOSLIDERSTATE_ONSECONDARROW)]),
          Part(kind, thumb.middle),
          Part(kind, thumb.start),
          Part(kind, thumb.end),
          Part(kind, kind.fill, slider)};
}

// Middles are longer than any control, and are cut to size by the clip.
void DrawCut(const SHAPE* shape, int x, int y, int right, int bottom) {
  WINDOW_setcliprect(WINDOW_current(), 0, 0, right, bottom);
  Draw(shape, x, y);
  WINDOW_resetclip(WINDOW_current());
}

void DrawTrack(const KOVSLIDERDATA& slider) {
  const Kind& kind = TrackKindOf(slider.style);
  const int y = &kind == &kKnob ? 1 : 0;
  Draw(Part(kind, kind.track, slider), 0, y);
  Draw(Part(kind, kind.track_start, slider), 0, y);
  if (const SHAPE* end = Part(kind, kind.track_end, slider))
    Draw(end, slider.width - end->width, y);
}

void DrawVerticalBar(const KOVSLIDERDATA& slider, const Pieces& pieces, int rim) {
  const int top = slider.thumb_offset;
  const int bottom = top + slider.thumb_length;
  Draw(pieces.first_arrow, rim, rim);
  Draw(pieces.second_arrow, rim, slider.height - slider.second_arrow_height - rim);
  WINDOW_setcliprect(WINDOW_current(), 0, top, slider.width, bottom);
  Draw(pieces.middle, rim, top);
  Draw(pieces.start, rim, top);
  Draw(pieces.end, rim, bottom - pieces.end->height);
}

void DrawSideArrows(const KOVSLIDERDATA& slider, const Pieces& pieces, int rim) {
  Draw(pieces.second_arrow, rim, rim);
  Draw(pieces.first_arrow, slider.width - pieces.first_arrow->width - rim, rim);
}

void DrawSideThumb(const KOVSLIDERDATA& slider, const Pieces& pieces, int rim) {
  const int left = slider.thumb_offset;
  const int right = left + slider.thumb_length;
  DrawCut(pieces.middle, left, rim, right, slider.height);
  Draw(pieces.start, left, rim);
  Draw(pieces.end, right - pieces.end->width, rim);
}

void DrawKnob(const KOVSLIDERDATA& slider, const Pieces& pieces) {
  Draw(pieces.middle, slider.thumb_offset, 0);
  DrawCut(pieces.fill, 1, 2, slider.thumb_offset, slider.height);
}

long long Percentage(const KOVSLIDERDATA& slider) {
  const double range = static_cast<double>(slider.maximum) - slider.minimum;
  return range == 0 ? 0 : static_cast<long long>(slider.position * 100.0 / range);
}

void FormatThumbText(KOVSLIDERDATA& slider, std::span<char> text) {
  if (slider.thumb_text == ThumbText::kNumber) {
    std::snprintf(text.data(), text.size(), "%d", slider.position);
  } else if (slider.thumb_text == ThumbText::kPercentage) {
    std::snprintf(text.data(), text.size(), "%%%lld", Percentage(slider));
  } else if (slider.thumb_text == ThumbText::kFormatter && slider.formatter) {
    if (const char* answer = slider.formatter(&slider, slider.position))
      std::snprintf(text.data(), text.size(), "%s", answer);
  }
}

void DrawThumbText(KOVSLIDERDATA& slider) {
  char text[kThumbTextSize] = "";
  FormatThumbText(slider, text);
  Target(slider);  // the formatter may have drawn another control
  FONT_Select(kFontSmaller);
  const TextBox box(text);
  Print(slider.thumb_offset + box.CentredIn(slider.thumb_length), box.MiddleOf(slider.height),
        IsEnabled(slider) ? kCaptionColour : kGreyCaptionColour, text);
}

void DrawGridBar(KOVSLIDERDATA& slider, const Pieces& pieces, int rim) {
  const int track = slider.width - pieces.first_arrow->width - pieces.second_arrow->width;
  slider.thumb_length = std::min(slider.thumb_length, track);
  DrawSideThumb(slider, pieces, rim);
  DrawCut(pieces.fill, pieces.second_arrow->width, rim, slider.thumb_offset, slider.height);
  DrawSideArrows(slider, pieces, rim);
  DrawThumbText(slider);
}

// One end of the axis: the length of its arrow, and the state bits of that arrow and its track.
struct End {
  int arrow_length;
  uint32_t on_arrow;
  uint32_t on_track;
};

// The thumb's two edges belong to no zone.
uint32_t ZoneAlong(const KOVSLIDERDATA& slider, int at, int extent, End near, End far, int rim) {
  if (at < near.arrow_length + rim) return near.on_arrow;
  if (at > extent - far.arrow_length - rim) return far.on_arrow;
  const int thumb_end = slider.thumb_offset + slider.thumb_length;
  if (at > slider.thumb_offset && at < thumb_end) return VOSLIDERSTATE_ONTHUMB;
  if (at < slider.thumb_offset) return near.on_track;
  return BitIf(at > thumb_end && at <= slider.length - far.arrow_length - rim, far.on_track);
}

uint32_t ZoneAt(const KOVSLIDERDATA& slider, int x, int y) {
  const Kind* kind = KindOf(slider.style);
  if (!kind || x > slider.width || y > slider.height || slider.minimum == slider.maximum) return 0;
  const bool vertical = kind == &kVerticalBar;
  const End first = {vertical ? slider.first_arrow_height : slider.first_arrow_width,
                     VOSLIDERSTATE_ONFIRSTARROW, VOSLIDERSTATE_ONFIRSTTRACK};
  const End second = {vertical ? slider.second_arrow_height : slider.second_arrow_width,
                      VOSLIDERSTATE_ONSECONDARROW, VOSLIDERSTATE_ONSECONDTRACK};
  if (vertical) return ZoneAlong(slider, y, slider.height, first, second, kind->rim);

  const uint32_t zone = ZoneAlong(slider, x, slider.width, second, first, kind->rim);
  const bool jammed =
      kind == &kGridBar &&
      slider.thumb_length >= slider.width - first.arrow_length - second.arrow_length;
  return jammed ? zone & ~VOSLIDERSTATE_ONTHUMB : zone;
}

}  // namespace

int RenderSlider(KOVSLIDERDATA* slider) {
  if (!BeginRender(*slider, VOSLIDERSTATE_VISIBLE)) return 0;
  DrawTrack(*slider);
  const Kind* kind = KindOf(slider->style);
  if (!kind) return 0;

  const Pieces pieces = ChoosePieces(*slider, *kind);
  if (kind == &kVerticalBar) {
    DrawVerticalBar(*slider, pieces, kind->rim);
  } else if (kind == &kKnob) {
    DrawKnob(*slider, pieces);
  } else if (kind == &kGridBar) {
    DrawGridBar(*slider, pieces, kind->rim);
  } else {
    DrawSideArrows(*slider, pieces, kind->rim);
    DrawSideThumb(*slider, pieces, kind->rim);
  }
  return 0;
}

int GetSliderDimensions(const KOVSLIDERDATA* slider, int* width, int* height) {
  const Kind& kind = TrackKindOf(slider->style);
  const SHAPE* thickest = Part(kind, &kind == &kKnob ? kind.thumb.middle : kind.track.enabled);
  *width = &kind == &kVerticalBar ? thickest->width : slider->width;
  *height = &kind == &kVerticalBar ? slider->height : thickest->height;
  return 0;
}

int GetSliderPieceDimensions(const KOVSLIDERDATA* slider, int* first_width, int* first_height,
                             int* second_width, int* second_height, int* thumb_length) {
  *first_width = *first_height = *second_width = *second_height = 0;
  const Kind* kind = KindOf(slider->style);
  if (!kind) return 0;
  TakeSize(Part(*kind, kind->first_arrow[kUp]), first_width, first_height);
  TakeSize(Part(*kind, kind->second_arrow[kUp]), second_width, second_height);
  if (kind == &kKnob) *thumb_length = Part(*kind, kind->thumb.middle)->width;
  return 0;
}

int SetSliderHitFlags(KOVSLIDERDATA* slider, uint32_t keys, uint32_t point) {
  const Pointer pointer(keys, point);
  const uint32_t bits =
      ZoneAt(*slider, pointer.x, pointer.y) | BitIf(pointer.down, VOSLIDERSTATE_MOUSEDOWN);
  if (UpdateState(*slider, VOSLIDERSTATE_POINTER, bits)) slider->state |= VOSLIDERSTATE_DIRTY;
  return 0;
}
