// The fourteen window classes, and the road by which any thread has a control made or destroyed.

#include <algorithm>

#include "game/frontend/controls/control.h"
#include "game/frontend/controls/kinds/kinds.h"
#include "game/frontend/controls/start_up.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"

// The program exports a procedure for each class, though all come to the same.
#define CONTROL_PROCEDURE(name)                                                      \
  KOV_EXPORT LRESULT name(HWND window, UINT message, WPARAM wparam, LPARAM lparam) { \
    return voct::ControlProcedure(window, message, wparam, lparam);                  \
  }
CONTROL_PROCEDURE(VOCT_BackgroundProc)
CONTROL_PROCEDURE(VOCT_ButtonProc)
CONTROL_PROCEDURE(VOCT_SliderProc)
CONTROL_PROCEDURE(VOCT_TextControlProc)
CONTROL_PROCEDURE(VOCT_BannerControlProc)
CONTROL_PROCEDURE(VOCT_MultiButtonProc)
CONTROL_PROCEDURE(VOCT_GenericArtProc)
CONTROL_PROCEDURE(VOCT_LogoControlProc)
CONTROL_PROCEDURE(VOCT_RectangleProc)
CONTROL_PROCEDURE(VOCT_PortraitControlProc)
CONTROL_PROCEDURE(VOCT_DGridControlProc)
CONTROL_PROCEDURE(VOCT_ProgressBarProc)
CONTROL_PROCEDURE(VOCT_CheckBoxProc)
CONTROL_PROCEDURE(VOCT_MovieProc)

namespace voct {
namespace {

struct Kind {
  UINT create_message;
  const char* class_name;
  const char* tag;
  WNDPROC procedure;
  Maker* make;
  UINT class_style = 0;
};

constexpr Kind kKinds[] = {
    {kMsgCreatePanel, "KOVBACKGROUND", "KOVBACKGROUND", VOCT_BackgroundProc, MakePanel, CS_DBLCLKS},
    {kMsgCreateButton, "KOVBUTTON", "KOVBUTTONDATA", VOCT_ButtonProc, MakeButton},
    {kMsgCreateSlider, "KOVSLIDER", "KOVSLIDERDATA", VOCT_SliderProc, MakeSlider},
    {kMsgCreateText, "KOVTEXTCONTROL", "KOVTEXTCONTROL", VOCT_TextControlProc, MakeText},
    {kMsgCreateBanner, "KOVBANNERCONTROL", "KOVBANNERCONTROL", VOCT_BannerControlProc, MakeBanner},
    {kMsgCreateMultiButton, "KOVMULTIBUTTON", "KOVMLTIBUTDATA", VOCT_MultiButtonProc,
     MakeMultiButton},
    {kMsgCreateArt, "KOVGENARTCONTROL", "KOVGENARTDATA", VOCT_GenericArtProc, MakeArt},
    {kMsgCreateLogo, "KOVLOGOCONTROL", "KOVLOGOCONTROL", VOCT_LogoControlProc, MakeLogo},
    {kMsgCreateRectangle, "KOVRECTCONTROL", "KOVRECTDATA", VOCT_RectangleProc, MakeRectangle},
    {kMsgCreatePortrait, "KOVPORTCONTROL", "KOVPORTCONTROL", VOCT_PortraitControlProc,
     MakePortrait},
    {kMsgCreateDataGrid, "KOVDGRIDCONTROL", "KOVDGRIDDATA", VOCT_DGridControlProc, MakeGrid,
     CS_DBLCLKS},
    {kMsgCreateProgressBar, "KOVPBARCONTROL", "KOVPROGRESSBAR", VOCT_ProgressBarProc,
     MakeProgressBar, CS_DBLCLKS},
    {kMsgCreateCheckBox, "KOVCHECKBOXCONTROL", "KOVCHECKBOXDATA", VOCT_CheckBoxProc, MakeCheckBox},
    {kMsgCreateMovie, "KOVMOVIECONTROL", "KOVMOVIEDATA", VOCT_MovieProc, MakeMovie},
};

bool OnCreate(DISPLAY*, HWND, UINT message, WPARAM, LPARAM descriptor, LRESULT* result) {
  const Kind& kind = *std::ranges::find(kKinds, message, &Kind::create_message);
  const ControlLock lock;
  if (Control* control = kind.make(kind.tag, reinterpret_cast<const void*>(descriptor)))
    *result = reinterpret_cast<LRESULT>(control->Open(kind.class_name));
  else
    ERROR_report("Out of memory for a %s\n", kind.tag);
  return true;
}

bool OnDestroy(DISPLAY*, HWND, UINT, WPARAM, LPARAM window, LRESULT* result) {
  // One hold for the whole family, so that no frame shows a part of it.
  const ControlLock lock;
  *result = DestroyWindow(reinterpret_cast<HWND>(window));
  return true;
}

HWND Create(UINT message, const void* descriptor) {
  return reinterpret_cast<HWND>(
      SendMessageA(GRAPH_gethwnd(), message, 0, reinterpret_cast<LPARAM>(descriptor)));
}

}  // namespace

void RegisterKinds() {
  for (const Kind& kind : kKinds) {
    const WNDCLASSA window_class = {CS_VREDRAW | CS_HREDRAW | CS_NOCLOSE | kind.class_style,
                                    kind.procedure, GetModuleHandleA(nullptr), kind.class_name};
    RegisterClassA(&window_class);
    WINMSG_sethandler(kind.create_message, OnCreate);
  }
  WINMSG_sethandler(kMsgDestroyControl, OnDestroy);
}

void UnregisterKinds() {
  WINMSG_sethandler(kMsgDestroyControl, nullptr);
  for (const Kind& kind : kKinds) {
    WINMSG_sethandler(kind.create_message, nullptr);
    UnregisterClassA(kind.class_name, GetModuleHandleA(nullptr));
  }
}

}  // namespace voct

using voct::Create;

HWND VOCT_CreatePanel(const KOVBACKGROUND* panel) { return Create(kMsgCreatePanel, panel); }
HWND VOCT_CreateButton(const KOVBUTTONDATA* button) { return Create(kMsgCreateButton, button); }
HWND VOCT_CreateCheckBox(const KOVCHECKBOXDATA* box) { return Create(kMsgCreateCheckBox, box); }
HWND VOCT_CreateText(const KOVTEXTCONTROL* text) { return Create(kMsgCreateText, text); }
HWND VOCT_CreateBanner(const KOVBANNERCONTROL* banner) { return Create(kMsgCreateBanner, banner); }
HWND VOCT_CreateRectangle(const KOVRECTDATA* box) { return Create(kMsgCreateRectangle, box); }
HWND VOCT_CreateGenericArt(const KOVGENARTDATA* art) { return Create(kMsgCreateArt, art); }
HWND VOCT_CreateLogo(const KOVLOGOCONTROL* logo) { return Create(kMsgCreateLogo, logo); }
HWND VOCT_CreatePortrait(const KOVPORTCONTROL* face) { return Create(kMsgCreatePortrait, face); }
HWND VOCT_CreateMovie(const KOVMOVIEDATA* movie) { return Create(kMsgCreateMovie, movie); }
HWND VOCT_CreateSlider(const KOVSLIDERDATA* slider) { return Create(kMsgCreateSlider, slider); }
HWND VOCT_CreateMultiButton(const KOVMLTIBUTDATA* button) {
  return Create(kMsgCreateMultiButton, button);
}
HWND VOCT_CreateProgressBar(const KOVPROGRESSBAR* bar) {
  return Create(kMsgCreateProgressBar, bar);
}
HWND VOCT_CreateDataGrid(const KOVDGRIDDATA* grid) { return Create(kMsgCreateDataGrid, grid); }

bool VOCT_DestroyControl(HWND window) {
  return SendMessageA(GRAPH_gethwnd(), kMsgDestroyControl, 0, reinterpret_cast<LPARAM>(window));
}
