// The two walks over all controls that the frame asks for.

#include "game/frontend/controls/kinds/panel.h"
#include "game/frontend/controls/start_up.h"
#include "game/state/felock.h"
#include "vaun/core/threads/event.h"
#include "vaun/display/message_table.h"

namespace voct {
namespace {

enum Answer { kResubmitted, kNothingToDraw, kAnswerCount };
HANDLE answers[kAnswerCount];

// A panel and its controls, without the hidden ones.
std::vector<HWND> VisibleFamily(HWND panel) {
  std::vector<HWND> family = ChildrenOf(panel);
  family.insert(family.begin(), panel);
  std::erase_if(family, [](HWND window) { return !IsWindowVisible(window); });
  return family;
}

bool OnMarkAllDirty(DISPLAY*, HWND, UINT, WPARAM, LPARAM, LRESULT*) {
  if (!VOCT_IsAppActive()) return true;
  const ControlLock lock;
  for (HWND panel : Panel::All())
    for (HWND window : VisibleFamily(panel)) SendMessageA(window, kMsgSetDirty, 1, 0);
  return true;
}

bool OnResubmitAll(DISPLAY*, HWND, UINT, WPARAM, LPARAM, LRESULT*) {
  const bool resubmitted = VOCT_IsAppActive() && VOCT_ResubmitAll();
  EVENT_set(answers[resubmitted ? kResubmitted : kNothingToDraw]);
  return true;
}

}  // namespace

void StartResubmitting() {
  for (HANDLE& answer : answers) answer = EVENT_create();
  WINMSG_sethandler(kMsgMarkAllDirty, OnMarkAllDirty);
  WINMSG_sethandler(kMsgResubmitAll, OnResubmitAll);
}

void StopResubmitting() {
  WINMSG_sethandler(kMsgMarkAllDirty, nullptr);
  WINMSG_sethandler(kMsgResubmitAll, nullptr);
  for (HANDLE answer : answers) EVENT_destroy(answer);
}

}  // namespace voct

using namespace voct;

bool VOCT_ResubmitAll() {
  const ScopedLock lock(FELOCK);
  FE_ClearDrawList();
  FE_RestoreBackgroundRect(0, 0, kFrontEndWidth, kFrontEndHeight);

  const std::vector<HWND> panels = Panel::All();
  for (const bool modal : {false, true}) {
    for (HWND panel : panels) {
      if (Find<Panel>(panel)->IsModal() != modal) continue;
      for (HWND window : VisibleFamily(panel))
        if (Control* control = FindControl(window)) control->Resubmit();
    }
  }
  return !panels.empty();
}

ResubmitAnswer VOCT_WaitForResubmit(DWORD milliseconds) {
  const HANDLE answer = EVENT_waitmany(kAnswerCount, answers, milliseconds);
  if (!answer) return ResubmitAnswer::kTimedOut;
  return answer == answers[kResubmitted] ? ResubmitAnswer::kResubmitted
                                         : ResubmitAnswer::kNothingToDraw;
}
