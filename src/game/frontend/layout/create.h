// Making the controls of a layout. Each call waits until the control exists and returns its window.
// An index out of range or an object of another type fails an assertion and creates nothing.
//
// A null `text` stands for the layout's own, translated. Texts and hints are kept by pointer.
#pragma once

#include "controls/records.h"
#include "game/frontend/layout/layout.h"

struct KOVLOGOCONTROL;
struct KOVPORTCONTROL;
struct SEPLAYER;
struct SETEAM;

using ButtonCallback = ControlCallback<KOVBUTTONDATA>;
using MultiButtonCallback = ControlCallback<KOVMLTIBUTDATA>;
using SliderCallback = ControlCallback<KOVSLIDERDATA>;
using TextCallback = ControlCallback<KOVTEXTCONTROL>;
using ThumbFormatter = decltype(KOVSLIDERDATA::formatter);

HWND LAYMAN_CreateBanner(lminst* layout, int object, const char* text = nullptr);

// With a `max_length` the control keeps a copy of its text.
HWND LAYMAN_CreateText(lminst* layout, int object, const char* text = nullptr, int max_length = 0,
                       const char* hint = nullptr, TextCallback notify = nullptr,
                       TextCallback hover = nullptr);
// An edit field that types straight into `buffer`, or into one of its own when that is null.
HWND LAYMAN_CreateTextEx(lminst* layout, int object, char* buffer, int max_length, int caret,
                         int max_width, const char* hint, decltype(KOVTEXTCONTROL::filter) filter,
                         decltype(KOVTEXTCONTROL::validator) validator, TextCallback key_callback,
                         TextCallback notify);

HWND LAYMAN_CreateButton(lminst* layout, int object, const char* text, const char* hint,
                         ButtonCallback notify, ButtonCallback hover = nullptr);
HWND LAYMAN_CreateMultiButton(lminst* layout, int object, const char* text, const char* hint,
                              MultiButtonCallback notify, MultiButtonCallback hover = nullptr);
HWND LAYMAN_CreateCheckbox(lminst* layout, int object, ControlCallback<KOVCHECKBOXDATA> notify,
                           int checked);

HWND LAYMAN_CreateSlider(lminst* layout, int object, int minimum, int maximum, int page, int line,
                         const char* hint, SliderCallback hover, SliderCallback notify);
// Also takes the thumb's length, colour and text from the layout. Where that names no text,
// `thumb_text` writes it, if there is one.
HWND LAYMAN_CreateSliderEx(lminst* layout, int object, int minimum, int maximum, int page, int line,
                           const char* hint, SliderCallback hover, SliderCallback notify,
                           ThumbFormatter thumb_text);

// The rows are copied. A logo may go without a team, and a portrait without a player.
HWND LAYMAN_CreateLogo(lminst* layout, int object, const char* hint, const SETEAM* team,
                       ControlCallback<KOVLOGOCONTROL> notify);
HWND LAYMAN_CreatePortrait(lminst* layout, int object, const char* hint, const SETEAM* team,
                           const SEPLAYER* player, ControlCallback<KOVPORTCONTROL> notify);

// A grid without columns; grid.h adds them. `column_file` may be null.
HWND LAYMAN_CreateDataGrid(lminst* layout, int object, int rows, int header_rows, int column_gap,
                           int header_gap, int row_gap,
                           decltype(KOVDGRIDDATA::row_callback) row_callback,
                           decltype(KOVDGRIDDATA::prerender_callback) prerender_callback,
                           decltype(KOVDGRIDDATA::click_callback) click_callback,
                           const char* column_file);

HWND LAYMAN_CreateLine(lminst* layout, int object);
void LAYMAN_CreateAllLines(lminst* layout);
HWND LAYMAN_CreateGenericArt(lminst* layout, int object, int frame,
                             decltype(KOVGENARTDATA::notify) notify,
                             decltype(KOVGENARTDATA::hover) hover = nullptr);
HWND LAYMAN_CreateProgress(lminst* layout, int object, int position, int minimum, int maximum,
                           int step);
// `file` is in the folder "movies".
HWND LAYMAN_CreateMovie(lminst* layout, int object, const char* file);
