#include "game/frontend/layout/objects.h"

#include <algorithm>

#include "game/base/vpath.h"
#include "game/frontend/colours.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/display_mode.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/frontend/layout/checked_object.h"
#include "game/state/felock.h"
#include "platform/text.h"
#include "platform/window.h"

using layman::CreatedWindow;
using layman::Object;
using layman::Send;
using layman::Window;

namespace {

// The window of an object, or null after the report that it has no `what`.
HWND WindowWith(lminst* layout, int index, const char* what) {
  const laymanobj* object = Object(layout, index);
  if (object && !object->hwnd) ERROR_report("Control %d does not have %s\n", index, what);
  return Window(object);
}

CONTROLHEAD* RecordOf(HWND window) {
  return reinterpret_cast<CONTROLHEAD*>(GetWindowLongA(window, GWL_USERDATA));
}

const laymanobj* EditField(lminst* layout, int index) {
  const laymanobj* text = Object(layout, index, LAYMANOBJ_TEXT);
  const bool editable =
      text && LAYMAN_CHECK_AS(text->style & VOTEXTSTYLE_EDIT,
                              "lminst->objects[objectid].style & VOTEXTSTYLE_EDIT");
  return editable ? text : nullptr;
}

// Null unless the slider has been created.
const laymanobj* Slider(lminst* layout, int index) {
  const laymanobj* slider = Object(layout, index, LAYMANOBJ_SLIDER);
  return Window(slider) ? slider : nullptr;
}

void PaintSlider(const laymanobj& slider, uint32_t colour) {
  const ScopedLock lock(FELOCK);
  if (CONTROLHEAD* record = RecordOf(slider.hwnd))
    static_cast<KOVSLIDERDATA*>(record)->colour = colour;
}

void ForEveryObject(lminst* layout, void (*operation)(lminst*, int)) {
  if (!LAYMAN_CHECK_AS(layout, "lminst")) return;
  for (int index = 0; index < std::ssize(layout->objects); ++index) operation(layout, index);
}

void ReleaseTexture(HWND control) {
  const ScopedLock lock(FELOCK);
  if (const SHAPE* shape = VOCT_GetBackgroundShape(control))
    FETEX_Release(FETEX_Find(shape, 0, 0, /*create=*/false));
}

}  // namespace

// Any control

void LAYMAN_SetText(lminst* layout, int object, const char* text) {
  if (const HWND window = Window(Object(layout, object))) SetWindowTextA(window, text);
}

int LAYMAN_GetText(lminst* layout, int object, char* buffer, int size) {
  const HWND window = Window(Object(layout, object));
  return window ? GetWindowTextA(window, buffer, size) : 0;
}

void LAYMAN_SetHint(lminst* layout, int object, const char* hint) {
  Send(Object(layout, object), kMsgSetHint, 0, hint);
}

void LAYMAN_GetHint(lminst* layout, int object, char* buffer, int size) {
  Send(Object(layout, object), kMsgGetHint, size, buffer);
}

void LAYMAN_Show(lminst* layout, int object) {
  if (const HWND window = Window(Object(layout, object))) ShowWindow(window, SW_SHOW);
}

void LAYMAN_Hide(lminst* layout, int object) {
  const HWND window = Window(Object(layout, object));
  if (!window) return;
  if (FE_DrawsIn3D()) ReleaseTexture(window);
  ShowWindow(window, SW_HIDE);
}

void LAYMAN_ShowAll(lminst* layout) { ForEveryObject(layout, LAYMAN_Show); }
void LAYMAN_HideAll(lminst* layout) { ForEveryObject(layout, LAYMAN_Hide); }

void LAYMAN_Enable(lminst* layout, int object) {
  if (const HWND window = Window(Object(layout, object))) EnableWindow(window, TRUE);
}

void LAYMAN_Disable(lminst* layout, int object) {
  if (const HWND window = Window(Object(layout, object))) EnableWindow(window, FALSE);
}

void LAYMAN_SetGrey(lminst* layout, int object) {
  Send(Object(layout, object), kMsgSetInactiveLook, true);
}

void LAYMAN_ClearGrey(lminst* layout, int object) {
  Send(Object(layout, object), kMsgSetInactiveLook, false);
}

uint32_t LAYMAN_SetColour(lminst* layout, int object, int which, uint32_t colour) {
  return Send(Object(layout, object), kMsgSetColour, which, colour);
}

void LAYMAN_DestroyObject(lminst* layout, int index) {
  laymanobj* object = Object(layout, index);
  if (!Window(object)) return;
  VOCT_DestroyControl(object->hwnd);
  object->hwnd = nullptr;
}

WINDOW* LAYMAN_GetWindow(lminst* layout, int object) {
  const HWND window = WindowWith(layout, object, "WINDOW pointer");
  const ScopedLock lock(FELOCK);
  return window ? VOCT_GetControlWindow(window) : nullptr;
}

CONTROLHEAD* LAYMAN_GetControl(lminst* layout, int object) {
  return RecordOf(WindowWith(layout, object, "a control structure"));
}

SHAPE* LAYMAN_GetShape(lminst* layout, int object) {
  const HWND window = WindowWith(layout, object, "SHAPE pointer");
  const ScopedLock lock(FELOCK);
  return window ? VOCT_GetBackgroundShape(window) : nullptr;
}

// Texts

void LAYMAN_ClearText(lminst* layout, int object) {
  if (const HWND field = Window(EditField(layout, object))) VOCT_ClearText(field);
}

void LAYMAN_FocusText(lminst* layout, int object) {
  Send(EditField(layout, object), kMsgBeginEditing);
}

void LAYMAN_SetTextTabNext(lminst* layout, int object, HWND next) {
  if (const HWND field = Window(EditField(layout, object))) VOCT_SetTextNext(field, next);
}

void LAYMAN_SetTextShape(lminst* layout, int object, const char* vpath, const char* filename,
                         int frame) {
  const laymanobj* text = Object(layout, object, LAYMANOBJ_TEXT);
  if (!text || !LAYMAN_CHECK(vpath) || !LAYMAN_CHECK(filename)) return;

  LayoutShape& shape = text->attributes_as<TextAttributes>().background;
  platform::CopyText(shape.folder, vpath);
  platform::CopyText(shape.file, filename);
  const PictureName name{shape.folder, shape.file};
  Send(text, kMsgSetTextBackground, &name, frame);
}

// Buttons and check boxes

void LAYMAN_SetButtonState(lminst* layout, int object, int checked) {
  const laymanobj* button = Object(layout, object, LAYMANOBJ_BUTTON);
  if (!button || !LAYMAN_CHECK_AS(button->style & VOBUTTONSTYLE_RADIO,
                                  "lminst->objects[objectid].style & VOBUTTONSTYLE_RADIO"))
    return;
  if (button->hwnd) VOCT_SetButtonState(button->hwnd, checked);
}

int LAYMAN_SetClickInterval(lminst* layout, int object, int milliseconds) {
  return Send(Object(layout, object, LAYMANOBJ_BUTTON), kMsgSetClickInterval, 0, milliseconds);
}

int LAYMAN_FindRadioSelection(lminst* layout, int group) {
  if (!LAYMAN_CHECK_AS(layout, "lminst")) return -1;
  const HWND checked = VOCT_GetRadioSelection(layman::ParentOfControls(*layout), group);
  const auto found = std::ranges::find(layout->objects, checked, &laymanobj::hwnd);
  return checked && found != layout->objects.end() ? found - layout->objects.begin() : -1;
}

void LAYMAN_SetCheck(lminst* layout, int object, int checked) {
  Send(Object(layout, object, LAYMANOBJ_CHECKBOX), kMsgSetChecked, checked);
}

int LAYMAN_GetCheck(lminst* layout, int object) {
  return Send(Object(layout, object, LAYMANOBJ_CHECKBOX), kMsgGetChecked);
}

// Sliders

void LAYMAN_SetSliderPos(lminst* layout, int object, int position, bool notify) {
  const laymanobj* slider = Object(layout, object, LAYMANOBJ_SLIDER);
  if (CreatedWindow(slider)) Send(slider, SBM_SETPOS, position, notify);
}

int LAYMAN_GetSliderPos(lminst* layout, int object) {
  return Send(Slider(layout, object), SBM_GETPOS);
}

void LAYMAN_SetSliderRange(lminst* layout, int object, int minimum, int maximum) {
  Send(Slider(layout, object), SBM_SETRANGE, minimum, maximum);
}

void LAYMAN_GetSliderRange(lminst* layout, int object, int* minimum, int* maximum) {
  Send(Slider(layout, object), SBM_GETRANGE, minimum, maximum);
}

void LAYMAN_SetSliderColour(lminst* layout, int object, uint32_t colour) {
  if (const laymanobj* slider = Slider(layout, object)) PaintSlider(*slider, colour);
}

void LAYMAN_RestoreSliderColour(lminst* layout, int object) {
  if (const laymanobj* slider = Slider(layout, object))
    PaintSlider(*slider, slider->attributes_as<SliderAttributes>().colour);
}

void LAYMAN_SetSliderLayoutColour(lminst* layout, int object, uint32_t colour) {
  if (const laymanobj* slider = Slider(layout, object))
    slider->attributes_as<SliderAttributes>().colour = colour;
}

void LAYMAN_AttachSliderKeys(lminst* layout, int object) {
  if (const laymanobj* slider = Slider(layout, object)) VOCT_ReflectSliderKeys(slider->hwnd);
}

void LAYMAN_DetachSliderKeys(lminst* layout, int object) {
  if (const laymanobj* slider = Slider(layout, object)) VOCT_UnreflectSliderKeys(slider->hwnd);
}

// Pictures

void LAYMAN_SetLogo(lminst* layout, int object, const SETEAM* team) {
  const laymanobj* logo = Object(layout, object, LAYMANOBJ_LOGO);
  if (!Window(logo)) return;
  VOCT_EraseControl(logo->hwnd, nullptr);
  Send(logo, kMsgSetLogo, 0, team);
}

// Sent, never posted: the rows are the caller's and may be gone a moment later.
void LAYMAN_SetPortrait(lminst* layout, int object, const SETEAM* team, const SEPLAYER* player) {
  Send(Object(layout, object, LAYMANOBJ_PORTRAIT), kMsgSetPortrait, team, player);
}

void LAYMAN_LinkPortraitText(lminst* layout, int object, int left_text, int right_text) {
  const auto text_window = [layout](int index, const char* role) {
    return CreatedWindow(Object(layout, index, LAYMANOBJ_TEXT, role), role);
  };
  const laymanobj* portrait = Object(layout, object, LAYMANOBJ_PORTRAIT);
  const HWND left = text_window(left_text, "lefttextid");
  const HWND right = text_window(right_text, "righttextid");
  if (CreatedWindow(portrait) && left && right) Send(portrait, kMsgLinkPortraitTexts, left, right);
}

void LAYMAN_SetGenericArt(lminst* layout, int object, const char* folder, const char* file,
                          int frame) {
  if (const HWND art = Window(Object(layout, object, LAYMANOBJ_GENERICART)))
    VOCT_SetArtPicture(art, file, folder, frame);
}

void LAYMAN_PlayMovie(lminst* layout, int object, const char* file) {
  char path[kPathSize];
  Send(Object(layout, object, LAYMANOBJ_MOVIE), kMsgPlayMovie,
       VPATH_MakePath(path, "movies", file));
}

uint32_t LAYMAN_SetLineColour(lminst* layout, int object, const char* newcolor) {
  const laymanobj* line = Object(layout, object, LAYMANOBJ_LINE);
  if (!line || !LAYMAN_CHECK(newcolor)) return 0;
  return line->attributes_as<LineAttributes>().colour = VOColour_Get(newcolor);
}

uint32_t LAYMAN_SetAllLineColours(lminst* layout, const char* newcolor) {
  if (!LAYMAN_CHECK_AS(layout, "lminst") || !LAYMAN_CHECK(newcolor)) return 0;
  const uint32_t colour = VOColour_Get(newcolor);
  for (const laymanobj& object : layout->objects)
    if (object.type == LAYMANOBJ_LINE) object.attributes_as<LineAttributes>().colour = colour;
  return colour;
}

// Progress bars

uint32_t LAYMAN_SetProgressRange(lminst* layout, int object, int low, int high) {
  return Send(Object(layout, object, LAYMANOBJ_PROGRESSBAR), PBM_SETRANGE, 0,
              MAKELPARAM(low, high));
}

int LAYMAN_SetProgressPos(lminst* layout, int object, int position) {
  return Send(Object(layout, object, LAYMANOBJ_PROGRESSBAR), PBM_SETPOS, position);
}

int LAYMAN_DeltaProgress(lminst* layout, int object, int delta) {
  return Send(Object(layout, object, LAYMANOBJ_PROGRESSBAR), PBM_DELTAPOS, delta);
}

void LAYMAN_SetProgressStep(lminst* layout, int object, int step) {
  Send(Object(layout, object, LAYMANOBJ_PROGRESSBAR), PBM_SETSTEP, step);
}

int LAYMAN_StepProgress(lminst* layout, int object) {
  return Send(Object(layout, object, LAYMANOBJ_PROGRESSBAR), PBM_STEPIT);
}
