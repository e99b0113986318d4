// The modal dialog of questions, warnings and short waits. It freezes the screen beneath it.
#pragma once

#include <cstdint>

#include "layouts/popup.h"

enum : uint32_t {
  kPopupYesNo = 1,
  kPopupOk = 2,         // answers kPopupYes
  kPopupCancel = 4,     // answers kPopupNo
  kPopupAccept = 8,     // two lines to choose from: kPopupAccepted, or kPopupDeclined on Escape
  kPopupContinue = 16,  // the same, with kPopupContinued in place of kPopupAccepted
  kPopupWait = 128,     // no controls: POPUP_Dismiss ends it
  kPopupNetworkYesNo = 256,  // a lost connection answers it with kPopupYes

  kPopupSmall = 1 << 28,  // beside any of these
};

// The answers are the objects of popup.lay and popupsm.lay that give them.
enum PopupAnswer : int {
  kPopupNo = layouts::popup::kNoButton,
  kPopupDeclined = layouts::popup::kDeclineChoice,
  kPopupContinued = layouts::popup::kContinueChoice,
  kPopupYes = layouts::popup::kYesButton,
  kPopupAccepted = layouts::popup::kAcceptChoice,
};

// Runs on the window thread, after the dialog has gone and the screen has thawed.
using PopupCallback = void (*)(int answer);

// Opens the dialog, sliding it in when `fade` is set. The lines are copied. `on_answer` may be
// null.
void POPUP_Show(uint32_t type, bool fade, PopupCallback on_answer, int line_count,
                const char* line1 = nullptr, const char* line2 = nullptr,
                const char* line3 = nullptr, const char* line4 = nullptr);
// Changes lines that the open dialog already shows.
void POPUP_SetLines(int line_count, const char* line1 = nullptr, const char* line2 = nullptr,
                    const char* line3 = nullptr, const char* line4 = nullptr);

enum PopupWarning : int {
  kWarningNameMissing,
  kWarningTeamsFull,
  kWarningDuplicateName,
  kWarningChangesLost,
  kWarningAddPlayer,
  kWarningSavePlayer,
  kWarningDeletePlayer,
  kWarningSeasonToMenu,
  kWarningSeasonToMultiplayer,
  kWarningPlayoffsToMenu,
  kWarningPlayoffsToMultiplayer,
  kWarningNoTeamToEdit,
};

void POPUP_ShowWarning(PopupWarning warning, bool fade, PopupCallback on_answer);

bool POPUP_IsOpen();
// Ends a wait, with the answer 0. Other dialogs stay.
void POPUP_Dismiss();
// Removes the dialog at once. It neither thaws the screen nor answers.
void POPUP_Close();
