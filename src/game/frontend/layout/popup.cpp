#include "game/frontend/layout/popup.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <utility>

#include "game/base/text_table.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/controls/services.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/checked_object.h"
#include "game/frontend/layout/create.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/transition.h"
#include "game/state/felock.h"
#include "game/state/messages.h"
#include "layouts/popupsm.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace {

namespace small = layouts::popupsm;
using namespace layouts::popup;

constexpr Object kLines[] = {kLine1, kLine2, kLine3, kLine4};
constexpr int kLineCount = std::size(kLines);

// The small form has the same objects.
static_assert(+kLine1 == +small::kLine1 && +kLine2 == +small::kLine2 && +kLine3 == +small::kLine3 &&
              +kLine4 == +small::kLine4 && +kNoButton == +small::kNoButton &&
              +kYesButton == +small::kYesButton && +kDeclineChoice == +small::kDeclineChoice &&
              +kContinueChoice == +small::kContinueChoice &&
              +kAcceptChoice == +small::kAcceptChoice);

using Lines = std::array<const char*, kLineCount>;

// What a type of dialog is made of. The first object is the one that Enter chooses, and the second
// the one for Escape.
struct PopupKind {
  uint32_t type;
  bool has_buttons;  // else selectable texts
  std::optional<PopupAnswer> first, second;
  bool takes_messages;
};

constexpr PopupKind kKinds[] = {
    {kPopupYesNo, true, kPopupYes, kPopupNo, false},
    {kPopupOk, true, kPopupYes, {}, false},
    {kPopupCancel, true, {}, kPopupNo, false},
    {kPopupAccept, false, kPopupAccepted, kPopupDeclined, true},
    {kPopupContinue, false, kPopupContinued, kPopupDeclined, true},
    {kPopupWait, false, {}, {}, false},
    {kPopupNetworkYesNo, true, kPopupYes, kPopupNo, true},
};

constexpr struct {
  uint32_t type;
  const char* keys[kLineCount];
} kWarnings[] = {
    {kPopupOk, {"TXT_PLAYER_MUST_BE_GIVEN", "TXT_A_FIRST_AND_LAST_NAME."}},
    {kPopupOk, {"TXT_ALL_POSSIBLE_TEAMS_ARE_FULL.", "TXT_EXITING_TO_REORDER_ROSTERS."}},
    {kPopupYesNo,
     {"TXT_ADDING_PLAYER_WILL_CREATE_A", "TXT_PLAYER_WITH_A_DUPLICATE_NAME.",
      "TXT_CONTINUE_ANYWAY?"}},
    {kPopupYesNo,
     {"TXT_CHANGES_MADE_TO_CURRENT", "TXT_PLAYER_WILL_BE_LOST.", "TXT_CONTINUE_ANYWAY?"}},
    {kPopupYesNo, {"TXT_ADD_CREATED_PLAYER", "TXT_TO_DATABASE?"}},
    {kPopupYesNo, {"TXT_SAVE_CHANGES_MADE_TO", "TXT_CURRENT_PLAYER?"}},
    {kPopupYesNo, {"TXT_ARE_YOU_SURE_YOU_WANT", "TXT_TO_DELETE_THIS_PLAYER?"}},
    {kPopupYesNo, {"TXT_ARE_YOU_SURE_YOU_WANT_TO_EXIT", "TXT_SEASON_MODE_AND_GO_TO_MAIN_MENU?"}},
    {kPopupYesNo, {"TXT_ARE_YOU_SURE_YOU_WANT_TO_EXIT", "TXT_SEASON_MODE_AND_GO_TO_MULTIPLAYER?"}},
    {kPopupYesNo, {"TXT_ARE_YOU_SURE_YOU_WANT_TO_EXIT", "TXT_PLAYOFF_MODE_AND_GO_TO_MAIN_MENU?"}},
    {kPopupYesNo, {"TXT_ARE_YOU_SURE_YOU_WANT_TO_EXIT", "TXT_PLAYOFF_MODE_AND_GO_TO_MULTIPLAYER?"}},
    {kPopupOk, {"TXT_NO_AVAILABLE_TEAMS_TO_EDIT.", "TXT_EXITING_TO_REORDER_ROSTERS."}},
};

// POPUP_Show fills this in before it starts the transition; after that only the lines change.
struct Popup {
  lminst* layout;
  bool fade;
  PopupCallback on_answer;
  GLOBALMSGCALLBACK screen_callback;
  char lines[kLineCount][256];
};

Popup g_popup;
std::atomic<const PopupKind*> g_kind;  // null while no dialog is open
std::atomic<bool> g_answered;

void OnClosed(intptr_t answer) {
  const PopupCallback on_answer = g_popup.on_answer;
  POPUP_Close();
  FE_UnfreezeScreen();
  if (on_answer) on_answer(static_cast<int>(answer));
}

// Only the first answer counts.
void Answer(int answer) {
  if (g_answered.exchange(true)) return;
  if (g_kind.load()->takes_messages) VOCT_SetGlobalMsgCallback(nullptr);
  LAYMAN_DisableLayout(g_popup.layout);
  FE_StartTransitionOut(OnClosed, answer, g_popup.fade ? kWipeOutZoom : kWipeCut,
                        kPopupTransitionMask);
}

void OnButton(KOVBUTTONDATA* button, int code) {
  if (code == BM_CLICK) Answer(button->id);
}

void OnChoice(KOVTEXTCONTROL* text, int code) {
  if (code == WM_LBUTTONDOWN) Answer(text->id);
}

void OnGlobalMessage(HWND, UINT message, WPARAM wparam, LPARAM) {
  const PopupKind* kind = g_kind;
  if (!kind) return;
  if (kind->type == kPopupNetworkYesNo) {
    if (message == kMsgConnectionLost && !FE_InTransition() && FE_IsInteractive())
      Answer(kPopupYes);
  } else if (message == WM_CHAR) {
    if (wparam == VK_RETURN) Answer(*kind->first);
    if (wparam == VK_ESCAPE) Answer(*kind->second);
  }
}

void OnOpened(intptr_t) {
  const PopupKind* kind = g_kind;
  if (!kind || g_answered) return;
  if (kind->takes_messages) VOCT_SetGlobalMsgCallback(OnGlobalMessage);
  LAYMAN_EnableLayout(g_popup.layout);
}

// Copies the lines to where the text controls read them, and has `show` show each.
template <typename Show>
void StoreLines(int count, const Lines& lines, Show show) {
  for (int line = 0; line < std::min(count, kLineCount); ++line) {
    char* buffer = g_popup.lines[line];
    {
      const ScopedLock lock(FELOCK);
      platform::CopyText(g_popup.lines[line], lines[line] ? lines[line] : "");
    }
    show(g_popup.layout, kLines[line], buffer);
  }
}

void Centre(int index) {
  if (laymanobj* object = layman::Object(g_popup.layout, index))
    object->x = (g_popup.layout->width - object->width) / 2;
}

void CreateAnswers(const PopupKind& kind) {
  for (const std::optional<PopupAnswer>& object : {kind.first, kind.second}) {
    if (!object) continue;
    if (!kind.first || !kind.second) Centre(*object);
    if (kind.has_buttons)
      LAYMAN_CreateButton(g_popup.layout, *object, nullptr, nullptr, OnButton);
    else
      LAYMAN_CreateText(g_popup.layout, *object, nullptr, 0, nullptr, OnChoice);
  }
}

}  // namespace

void POPUP_Show(uint32_t type, bool fade, PopupCallback on_answer, int line_count,
                const char* line1, const char* line2, const char* line3, const char* line4) {
  const PopupKind* kind = std::ranges::find(kKinds, type & ~kPopupSmall, &PopupKind::type);
  if (kind == std::end(kKinds)) {
    ERROR_report("invalid popuptype %#x!\n", type & ~kPopupSmall);
    return;
  }
  if (POPUP_IsOpen()) return;

  voct::Sounds().stop_loop();
  voct::Play(Sound::kDialog);
  FE_FreezeScreen();
  g_popup.layout = LAYMAN_Load(type & kPopupSmall ? "popupsm.lay" : "popup.lay", kLayoutPopup);
  if (!g_popup.layout) return FE_UnfreezeScreen();
  LAYMAN_CreateAllLines(g_popup.layout);
  StoreLines(line_count, {line1, line2, line3, line4},
             [](lminst* layout, int object, const char* text) {
               LAYMAN_CreateText(layout, object, text);
             });
  CreateAnswers(*kind);

  g_popup.fade = fade;
  g_popup.on_answer = on_answer;
  g_popup.screen_callback = VOCT_GetGlobalMsgCallback();
  g_answered = false;
  g_kind = kind;
  LAYMAN_DisableLayout(g_popup.layout);
  FE_StartTransitionIn(OnOpened, 0, fade ? kWipeInZoom : kWipeCut, kPopupTransitionMask);
}

void POPUP_SetLines(int line_count, const char* line1, const char* line2, const char* line3,
                    const char* line4) {
  if (POPUP_IsOpen()) StoreLines(line_count, {line1, line2, line3, line4}, LAYMAN_SetText);
}

void POPUP_ShowWarning(PopupWarning warning, bool fade, PopupCallback on_answer) {
  if (!LAYMAN_CHECK(std::cmp_less(static_cast<unsigned>(warning), std::size(kWarnings)))) return;
  const auto& [type, keys] = kWarnings[warning];

  TEXT_PushLocal();
  TEXT_LoadLocal("fewarnings.csv");
  Lines lines{};
  int count = 0;
  for (; count < kLineCount && keys[count]; ++count) lines[count] = TEXT_Get(keys[count]);
  POPUP_Show(type, fade, on_answer, count, lines[0], lines[1], lines[2], lines[3]);
  TEXT_PurgeLocal();
  TEXT_PopLocal();
}

bool POPUP_IsOpen() { return g_kind != nullptr; }

void POPUP_Dismiss() {
  const PopupKind* kind = g_kind;
  if (kind && kind->type == kPopupWait) Answer(kPopupNo);
}

void POPUP_Close() {
  const PopupKind* kind = g_kind;
  if (!kind) return;
  if (kind->takes_messages) VOCT_SetGlobalMsgCallback(g_popup.screen_callback);
  LAYMAN_Free(std::exchange(g_popup.layout, nullptr));
  g_kind = nullptr;
}
