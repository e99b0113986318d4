// What Controls.dll exports, and how a program binds it.
//
// The library has no lock of its own: every call is made with FELOCK held, or before and after
// there are controls.
#pragma once

#include <cstdint>

#include "controls/records.h"
#include "platform/library.h"

struct KOVLOGOCONTROL;
struct KOVPORTCONTROL;

struct CONTROLSSETTINGS {
  char logo_folder[256];
  char player_folder[256];
  char updated_player_folder[256];
  char user_logo_folder[256];
  char updated_bitmap_folder[256];
  char default_logo[256];  // the entry of logos.viv for a team without one of its own
  int32_t depth;           // of the display
  int32_t software;        // the 3D driver is the software one
  int16_t language;
};

// Draws the control into its surface, which is left transparent when the control is not visible.
// Answers 0.
template <typename Record>
using RenderFunction = int(Record* record);

// The size that the art needs. An output is left alone when the style does not fix it.
template <typename Record>
using DimensionFunction = void(const Record* record, int* width, int* height);

// Updates the pointer bits of the state from a mouse message's two parameters. Nonzero when the
// look changed; grids and sliders tell that through the record instead.
template <typename Record>
using HitFunction = int(Record* record, uint32_t keys, uint32_t point);

using InitControlsFunction = int(const CONTROLSSETTINGS* settings);
using ReleaseControlsFunction = void();
// Nonzero when surfaces are to hold straight alpha, zero for premultiplied.
using SetUnattenuatedModeFunction = void(int flag);
// Measures `count` characters from `start`; a count of 0 is the rest of the text.
using TextDimensionFunction = void(const KOVTEXTCONTROL* text, int* width, int* height, int start,
                                   int count);
using SliderDimensionFunction = int(const KOVSLIDERDATA* slider, int* width, int* height);
// Only a knob has a thumb length to tell.
using SliderPieceFunction = int(const KOVSLIDERDATA* slider, int* first_width, int* first_height,
                                int* second_width, int* second_height, int* thumb_length);
// How many scrolling columns fit beside the fixed ones.
using ActiveColumnsFunction = int(KOVDGRIDDATA* grid);

// X(name, type) for every export.
#define CONTROLS_EXPORTS(X)                                             \
  X(InitControls, InitControlsFunction)                                 \
  X(ReleaseControls, ReleaseControlsFunction)                           \
  X(SetUnattenuatedMode, SetUnattenuatedModeFunction)                   \
  X(RenderButton, RenderFunction<KOVBUTTONDATA>)                        \
  X(GetButtonControlDimensions, DimensionFunction<KOVBUTTONDATA>)       \
  X(SetButtonHitFlags, HitFunction<KOVBUTTONDATA>)                      \
  X(RenderMultiButton, RenderFunction<KOVMLTIBUTDATA>)                  \
  X(GetMultiButtonControlDimensions, DimensionFunction<KOVMLTIBUTDATA>) \
  X(SetMultiButtonHitFlags, HitFunction<KOVMLTIBUTDATA>)                \
  X(RenderBackground, RenderFunction<KOVBACKGROUND>)                    \
  X(RenderSlider, RenderFunction<KOVSLIDERDATA>)                        \
  X(GetSliderDimensions, SliderDimensionFunction)                       \
  X(GetSliderPieceDimensions, SliderPieceFunction)                      \
  X(SetSliderHitFlags, HitFunction<KOVSLIDERDATA>)                      \
  X(RenderTextControl, RenderFunction<KOVTEXTCONTROL>)                  \
  X(GetTextControlDimensions, TextDimensionFunction)                    \
  X(RenderBannerControl, RenderFunction<KOVBANNERCONTROL>)              \
  X(GetBannerControlDimensions, DimensionFunction<KOVBANNERCONTROL>)    \
  X(RenderGenericArtControl, RenderFunction<KOVGENARTDATA>)             \
  X(RenderLogoControl, RenderFunction<KOVLOGOCONTROL>)                  \
  X(GetLogoControlDimensions, DimensionFunction<KOVLOGOCONTROL>)        \
  X(SetLogoControlHitFlags, HitFunction<KOVLOGOCONTROL>)                \
  X(RenderRectangleControl, RenderFunction<KOVRECTDATA>)                \
  X(GetRectangleControlDimensions, DimensionFunction<KOVRECTDATA>)      \
  X(RenderPortraitControl, RenderFunction<KOVPORTCONTROL>)              \
  X(GetPortraitControlDimensions, DimensionFunction<KOVPORTCONTROL>)    \
  X(SetPortraitControlHitFlags, HitFunction<KOVPORTCONTROL>)            \
  X(DGridGetActiveColumns, ActiveColumnsFunction)                       \
  X(RenderDGridControl, RenderFunction<KOVDGRIDDATA>)                   \
  X(SetDGridControlHitFlags, HitFunction<KOVDGRIDDATA>)                 \
  X(RenderProgressBar, RenderFunction<KOVPROGRESSBAR>)                  \
  X(GetProgressBarDimension, DimensionFunction<KOVPROGRESSBAR>)         \
  X(RenderCheckBoxControl, RenderFunction<KOVCHECKBOXDATA>)             \
  X(GetCheckBoxDimensions, DimensionFunction<KOVCHECKBOXDATA>)          \
  X(SetCheckBoxHitFlags, HitFunction<KOVCHECKBOXDATA>)                  \
  X(RenderMovieControl, RenderFunction<KOVMOVIEDATA>)                   \
  X(GetMovieDimensions, DimensionFunction<KOVMOVIEDATA>)

// The exports of the loaded library: `controls.RenderButton(&button)`.
struct CONTROLSEXPORTS {
#define CONTROLS_MEMBER(name, type) type* name = nullptr;
  CONTROLS_EXPORTS(CONTROLS_MEMBER)
#undef CONTROLS_MEMBER

  // Looks up every export. Answers the name of the first that is missing, or null.
  const char* Bind(HMODULE library) {
#define CONTROLS_BIND(name, type)                                 \
  name = reinterpret_cast<type*>(GetProcAddress(library, #name)); \
  if (!name) return #name;
    CONTROLS_EXPORTS(CONTROLS_BIND)
#undef CONTROLS_BIND
    return nullptr;
  }
};
