#include "game/ingame/flow/ready_popup.h"

#include "game/frontend/screen/skeleton.h"
#include "game/net/session.h"
#include "game/state/messages.h"
#include "layouts/readypopup.h"

namespace {

using namespace layouts::readypopup;

void (*g_onClosed)(int result) = nullptr;
std::atomic<bool> g_open = false;

void Closed(int result) {
  g_open = false;
  if (g_onClosed) g_onClosed(result == kChoiceNext ? 1 : 0);
}

Screen g_popup({.name = "readypopup", .shape = ScreenShape::kPopup, .on_closed = Closed});

// Withdrawing the ready signal goes to the other machine, which answers with the closing message.
void OnCancel(int) { MP_SendReady(0); }

}  // namespace

void READYPOPUP_SetClosed(void (*on_closed)(int result)) { g_onClosed = on_closed; }

void READYPOPUP_Open() {
  if (g_open.exchange(true)) return;
  g_popup.Load();
  g_popup.CreateTexts({kText});
  g_popup.CreateButtons({kCancelButton}, Clicked<OnCancel>);
  g_popup.Show(kWipeCut);
}

void READYPOPUP_Close(int result) {
  if (g_open) g_popup.Leave(result == 1 ? kChoiceNext : kChoiceBack, kWipeCut);
}

bool READYPOPUP_IsOpen() { return g_open; }

bool READYPOPUP_OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kMsgReadyChanged:
      if (wparam != 0) return true;
      if (lparam)
        READYPOPUP_Open();
      else
        READYPOPUP_Close(0);
      return true;
    case kMsgBothReady:
      READYPOPUP_Open();
      READYPOPUP_Close(1);
      return true;
    default: return false;
  }
}
