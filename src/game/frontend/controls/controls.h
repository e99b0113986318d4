// Making controls, and the calls that stand for their messages. Any thread that does not hold
// FELOCK may use these; it waits for the window thread.
#pragma once

#include "controls/records.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/controls/messages.h"
#include "platform/message_queue.h"

struct KOVLOGOCONTROL;
struct KOVPORTCONTROL;

// A descriptor is a record with its place, parent, style, texts and callbacks filled in. It is
// copied; the texts that it points to are not. Null when the window could not be made, and a
// missing or damaged picture file ends the program.
HWND VOCT_CreatePanel(const KOVBACKGROUND* descriptor);
HWND VOCT_CreateButton(const KOVBUTTONDATA* descriptor);
HWND VOCT_CreateCheckBox(const KOVCHECKBOXDATA* descriptor);
HWND VOCT_CreateText(const KOVTEXTCONTROL* descriptor);
HWND VOCT_CreateBanner(const KOVBANNERCONTROL* descriptor);
HWND VOCT_CreateRectangle(const KOVRECTDATA* descriptor);
HWND VOCT_CreateGenericArt(const KOVGENARTDATA* descriptor);
HWND VOCT_CreateLogo(const KOVLOGOCONTROL* descriptor);
HWND VOCT_CreatePortrait(const KOVPORTCONTROL* descriptor);
HWND VOCT_CreateMovie(const KOVMOVIEDATA* descriptor);
HWND VOCT_CreateSlider(const KOVSLIDERDATA* descriptor);
HWND VOCT_CreateMultiButton(const KOVMLTIBUTDATA* descriptor);
HWND VOCT_CreateProgressBar(const KOVPROGRESSBAR* descriptor);
HWND VOCT_CreateDataGrid(const KOVDGRIDDATA* descriptor);

// With its children, when it is a panel.
bool VOCT_DestroyControl(HWND window);

// Buttons

// Checking a radio button unchecks the others of its group.
void VOCT_SetButtonState(HWND button, int state);
// The checked radio button of a group among the parent's children, or null.
HWND VOCT_GetRadioSelection(HWND parent, int group);

// Texts

// Where Tab leads from an edit field.
void VOCT_SetTextNext(HWND text, HWND next);
void VOCT_ClearText(HWND text);
// Asks the keyboard service for the editing keys; the second gives up all keys of any window.
void VOCT_ReflectTextKeys(HWND text);
void VOCT_UnreflectKeys(HWND window);

// Pictures

// A null file keeps the present one.
void VOCT_SetArtPicture(HWND art, const char* file, const char* folder, int frame);

// Sliders

// The partner gets the slider's scroll messages, and is told to link back.
void VOCT_AttachSlider(HWND slider, HWND partner, bool vertical);
void VOCT_ReflectSliderKeys(HWND slider);
void VOCT_UnreflectSliderKeys(HWND slider);

// Data grids

// Adds a copy before the column at `index`, or at the end when there is none.
void VOCT_GridAddColumn(HWND grid, int index, const VODGRIDCOLUMN* column);
// Removes the column at `index`, or the last one when there is none.
void VOCT_GridRemoveColumn(HWND grid, int index);
// False when there is no column at `index`.
bool VOCT_GridSetColumn(HWND grid, int index, const VODGRIDCOLUMN* column);
bool VOCT_GridGetColumn(HWND grid, int index, VODGRIDCOLUMN* column);
// Shows or hides every column with one of the ids. With null `ids`, `count` is the one id.
void VOCT_GridShowColumns(HWND grid, const int* ids, int count, bool show);
void VOCT_GridSetFixedColumns(HWND grid, int count);
void VOCT_GridSetFirstColumn(HWND grid, int column);
void VOCT_GridSetRowCount(HWND grid, int rows);
// The current row of a grid that has one, else the top row.
void VOCT_GridSetSelection(HWND grid, int row);

// These send nothing, and so may be called under FELOCK too.
int VOCT_GridGetSelection(HWND grid);
int VOCT_GridGetRowCount(HWND grid);
int VOCT_GridGetFirstColumn(HWND grid);
int VOCT_GridGetVisibleRows(HWND grid);
KOVDGRIDDATA* VOCT_GridGetRecord(HWND grid);  // off the window thread, use it under FELOCK

// How many of the grid's rows fit its height in a font, and the height that `rows` rows need.
int VOCT_GridFitRows(const KOVDGRIDDATA* grid, int font);
int VOCT_GridHeightFor(const KOVDGRIDDATA* grid, int font, int rows);

void VOCT_SetColumnColours(VODGRIDCOLUMN* column, uint32_t cell_background,
                           uint32_t header_background, uint32_t text, uint32_t header_text,
                           uint32_t current_text, uint32_t current_highlight);
// Any output may be null.
void VOCT_GetColumnColours(const VODGRIDCOLUMN* column, uint32_t* cell_background,
                           uint32_t* header_background, uint32_t* text, uint32_t* header_text,
                           uint32_t* current_text, uint32_t* current_highlight);
