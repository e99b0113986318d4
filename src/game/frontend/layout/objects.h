// What a screen can ask of its controls, by their index in the layout; grids are in grid.h.
//
// Each call returns once the control has acted. For an object that has not been created it does
// nothing and answers 0; so it does, after a failed assertion, for a bad index or the wrong type.
#pragma once

#include <cstdint>

#include "game/frontend/layout/layout.h"

struct CONTROLHEAD;
struct SEPLAYER;
struct SETEAM;
struct SHAPE;
struct WINDOW;

// Any control

// Most controls keep the text, and all keep the hint, by pointer.
void LAYMAN_SetText(lminst* layout, int object, const char* text);
int LAYMAN_GetText(lminst* layout, int object, char* buffer, int size);
void LAYMAN_SetHint(lminst* layout, int object, const char* hint);
void LAYMAN_GetHint(lminst* layout, int object, char* buffer, int size);
void LAYMAN_Show(lminst* layout, int object);
void LAYMAN_Hide(lminst* layout, int object);
void LAYMAN_ShowAll(lminst* layout);
void LAYMAN_HideAll(lminst* layout);
void LAYMAN_Enable(lminst* layout, int object);
void LAYMAN_Disable(lminst* layout, int object);
// A grey button looks disabled and still works.
void LAYMAN_SetGrey(lminst* layout, int object);
void LAYMAN_ClearGrey(lminst* layout, int object);
// `which` is 0 text, 1 border, 2 fill for a text; 0 fill, 1 border for a line. Returns the old one.
uint32_t LAYMAN_SetColour(lminst* layout, int object, int which, uint32_t colour);
void LAYMAN_DestroyObject(lminst* layout, int object);

// For these three, an object that has not been created is a fatal error.
WINDOW* LAYMAN_GetWindow(lminst* layout, int object);
CONTROLHEAD* LAYMAN_GetControl(lminst* layout, int object);
SHAPE* LAYMAN_GetShape(lminst* layout, int object);

// Texts. The first three are for edit fields.

void LAYMAN_ClearText(lminst* layout, int object);
void LAYMAN_FocusText(lminst* layout, int object);
void LAYMAN_SetTextTabNext(lminst* layout, int object, HWND next);
// Changes the background picture, also of a text that is still to be created.
void LAYMAN_SetTextShape(lminst* layout, int object, const char* vpath, const char* filename,
                         int frame);

// Buttons and check boxes

void LAYMAN_SetButtonState(lminst* layout, int object, int checked);  // radio buttons only
// The least time between two clicks. Returns the old one.
int LAYMAN_SetClickInterval(lminst* layout, int object, int milliseconds);
// The object that is checked in a radio group, or -1.
int LAYMAN_FindRadioSelection(lminst* layout, int group);
void LAYMAN_SetCheck(lminst* layout, int object, int checked);
int LAYMAN_GetCheck(lminst* layout, int object);

// Sliders

// The slider must exist.
void LAYMAN_SetSliderPos(lminst* layout, int object, int position, bool notify);
int LAYMAN_GetSliderPos(lminst* layout, int object);
void LAYMAN_SetSliderRange(lminst* layout, int object, int minimum, int maximum);
void LAYMAN_GetSliderRange(lminst* layout, int object, int* minimum, int* maximum);
// A new colour shows when the slider is next drawn. Restoring brings back the layout's colour.
void LAYMAN_SetSliderColour(lminst* layout, int object, uint32_t colour);
void LAYMAN_RestoreSliderColour(lminst* layout, int object);
void LAYMAN_SetSliderLayoutColour(lminst* layout, int object, uint32_t colour);
// Leads the arrow and paging keys to the slider.
void LAYMAN_AttachSliderKeys(lminst* layout, int object);
void LAYMAN_DetachSliderKeys(lminst* layout, int object);

// Pictures. The rows are copied, and any of them may be null.

void LAYMAN_SetLogo(lminst* layout, int object, const SETEAM* team);
void LAYMAN_SetPortrait(lminst* layout, int object, const SETEAM* team, const SEPLAYER* player);
// The left text shows the player's position and height, the right one his weight.
void LAYMAN_LinkPortraitText(lminst* layout, int object, int left_text, int right_text);
// A null file only changes the frame.
void LAYMAN_SetGenericArt(lminst* layout, int object, const char* folder, const char* file,
                          int frame);
void LAYMAN_PlayMovie(lminst* layout, int object, const char* file);

// These take effect when the lines are created. They return the colour of that name.
uint32_t LAYMAN_SetLineColour(lminst* layout, int object, const char* newcolor);
uint32_t LAYMAN_SetAllLineColours(lminst* layout, const char* newcolor);

// Progress bars

// The ends have 16 bits each. Returns the old range, its upper end in the high word.
uint32_t LAYMAN_SetProgressRange(lminst* layout, int object, int low, int high);
// These two return the old position, and stepping the new one.
int LAYMAN_SetProgressPos(lminst* layout, int object, int position);
int LAYMAN_DeltaProgress(lminst* layout, int object, int delta);
void LAYMAN_SetProgressStep(lminst* layout, int object, int step);
int LAYMAN_StepProgress(lminst* layout, int object);
