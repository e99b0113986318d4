#include "game/screens/entries.h"

#include <cstring>
#include <string>
#include <string_view>

#include "database/database.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/skeleton.h"
#include "game/input/controller_slots.h"
#include "game/league/tables/users.h"
#include "game/screens/setup/controllers/controller_config.h"
#include "game/screens/setup/controllers/local_controllers.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "layouts/userlog.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

using namespace layouts::userlog;

static_assert(std::size(gamefile::kSmallControllerIcons) == kLocalControllers);

// The users follow it, in the order of their names.
constexpr int kNoUserRow = 0;
constexpr int kLineHeight = 15;
constexpr int kWidestName = 120;

// Beside plain letters and digits: the vowels with acute, grave, circumflex and diaeresis, N with
// tilde and C with cedilla, in both cases.
constexpr std::string_view kNameCharacters =
    " '-"
    "\xC1\xC0\xC2\xC4\xC9\xC8\xCA\xCB\xCD\xCC\xCE\xCF\xD3\xD2\xD4\xD6\xDA\xD9\xDB\xDC\xD1\xC7"
    "\xE1\xE0\xE2\xE4\xE9\xE8\xEA\xEB\xED\xEC\xEE\xEF\xF3\xF2\xF4\xF6\xFA\xF9\xFB\xFC\xF1\xE7";

char g_name[sizeof SEUSER::USERNAME];  // the name field types into it, under FELOCK
SEUSER g_drawnUser;
int16_t g_userToDelete;

Screen g_screen({.name = "userlog", .shape = ScreenShape::kOverlay});

lminst& Layout() { return *static_cast<lminst*>(g_screen); }

// The table

int CountRows() {
  const ScopedLock lock(FELOCK);
  return se_users_count() + 1;
}

SEUSER UserInRow(int row) {
  const ScopedLock lock(FELOCK);
  SEUSER user{};
  se_users_goto(row - 1);
  se_users_read(&user, 1);
  return user;
}

int RowOfUser(int16_t id) {
  const ScopedLock lock(FELOCK);
  return id != kNoUser && se_users_seek(id) == kDbSuccess ? se_users_position() + 1 : kNoUserRow;
}

bool USERLOG_NameExists(const char* name) {
  const ScopedLock lock(FELOCK);
  bool found = false;
  engine.users.ForEachRow([&] {
    SEUSER user{};
    se_users_read(&user, 1);
    found |= platform::EqualNoCase(user.USERNAME, name);
  });
  return found;
}

// Messages. The dialog makes way for them.

void ShowMessage(uint32_t type, const char* key1, const char* key2, PopupCallback on_answer) {
  ReleaseCapture();
  ShowWindow(Layout().frame, SW_HIDE);
  POPUP_Show(type, /*fade=*/false, on_answer, 2, TEXT_Get(key1), TEXT_Get(key2));
}

void USERLOG_PopupDoneFunc(int) { ShowWindow(Layout().frame, SW_SHOW); }

void USERLOG_NamePopupClickFunc(int answer) {
  USERLOG_PopupDoneFunc(answer);
  LAYMAN_FocusText(g_screen, kNameField);
  SendMessageA(Layout().objects[kNameField].hwnd, WM_KEYDOWN, VK_END, 0);
}

// Logging in

void LogIn(const SEUSER& user) {
  const int controller = CONTCFG_SelectedController();
  CONTROLLER_Slot(controller) = user;
  USERINPUT_SetOption(controller, kInputShotControl, user.SHOTCTRL);
  USERINPUT_SetOption(controller, kInputMovement, user.MOVEMODE);
  USERINPUT_SetOption(controller, kInputSkillLevel, user.SKILLLEVEL);
  USERINPUT_SetOption(controller, kInputAnalogMode, user.ANALOGMODE);
}

// Of this machine's; -1 for none.
int ControllerOfUser(int16_t id) {
  for (int controller = 0; controller < kLocalControllers; ++controller)
    if (CONTROLLER_Slot(controller).USERID == id) return controller;
  return -1;
}

void TakeSelectedRow() {
  const int controller = CONTCFG_SelectedController();
  const int row = LAYMAN_GetGridSelection(g_screen, kUserList);
  if (row == kNoUserRow) {
    CONTROLLER_LogOut(CONTROLLER_Slot(controller));
    return g_screen.Leave(kTakeButton);
  }
  const SEUSER user = UserInRow(row);
  if (const int holder = ControllerOfUser(user.USERID); holder >= 0 && holder != controller)
    return ShowMessage(kPopupOk, "TXT_CANTLOADINUSE1", "TXT_CANTLOADINUSE2", USERLOG_PopupDoneFunc);
  LogIn(user);
  g_screen.Leave(kTakeButton);
}

// Deleting

void USERLOG_UpdateDeleteButton() {
  g_screen.SetEnabled({kDeleteButton}, LAYMAN_GetGridSelection(g_screen, kUserList) != kNoUserRow);
}

void DeleteUser(int16_t id) {
  if (const int holder = ControllerOfUser(id); holder >= 0)
    CONTROLLER_LogOut(CONTROLLER_Slot(holder));
  const ScopedLock lock(FELOCK);
  se_users_delete(id);
}

void USERLOG_DeletePopupClickFunc(int answer) {
  if (answer == kPopupYes) {
    DeleteUser(g_userToDelete);
    LAYMAN_SetGridRowCount(g_screen, kUserList, CountRows());
    USERLOG_UpdateDeleteButton();
  }
  USERLOG_PopupDoneFunc(answer);
}

void AskToDelete() {
  const int row = LAYMAN_GetGridSelection(g_screen, kUserList);
  if (row == kNoUserRow) return;
  g_userToDelete = UserInRow(row).USERID;
  const int holder = ControllerOfUser(g_userToDelete);
  if (holder >= 0 && CONTROLLER_Side(holder) != kSideNone)
    ShowMessage(kPopupOk, "TXT_CANTDELETEINUSE1", "TXT_CANTDELETEINUSE2", USERLOG_PopupDoneFunc);
  else
    ShowMessage(kPopupYesNo, "TXT_DELETE1", "TXT_DELETE2", USERLOG_DeletePopupClickFunc);
}

void USERLOG_OnButtonMSG(int button) {
  if (button == kTakeButton) return TakeSelectedRow();
  if (button == kDeleteButton) return AskToDelete();
  g_screen.Leave(kCancelButton);
}

// Creating

void ResetName() {
  const ScopedLock lock(FELOCK);
  platform::CopyText(g_name, TEXT_Get("TXT_DEFAULTNAME"));
}

// The table pads names with blanks, so any at the end would not tell two users apart.
std::string TypedName() {
  const std::string name = g_name;
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

// He starts with the plays that the controller had.
SEUSER CreateUser(const char* name) {
  SEUSER user = CONTROLLER_Slot(CONTCFG_SelectedController());
  user.USERID = kNoUser;
  platform::CopyText(user.USERNAME, name);
  user.SKILLLEVEL = user.SHOTCTRL = kAsGameSetting;
  user.MOVEMODE = 1;
  user.ANALOGMODE = 0;
  user.stats = {};

  const ScopedLock lock(FELOCK);
  user.USERID = se_users_write_record(&user);
  return user;
}

void EnterName(const std::string& name) {
  if (name.empty())
    return ShowMessage(kPopupOk, "TXT_MUSTENTERNAME1", "TXT_MUSTENTERNAME2",
                       USERLOG_NamePopupClickFunc);
  if (USERLOG_NameExists(name.c_str()))
    return ShowMessage(kPopupOk, "TXT_NEEDUNIQUENAME1", "TXT_NEEDUNIQUENAME2",
                       USERLOG_NamePopupClickFunc);
  LogIn(CreateUser(name.c_str()));
  g_screen.Leave(kTakeButton);
}

int16_t USERLOG_OnNameEnter(KOVTEXTCONTROL*, int key) {
  if (key == VK_ESCAPE)
    ResetName();
  else
    EnterName(TypedName());
  return true;  // the field ends its editing either way
}

void USERLOG_OnNameClick(int) {
  if (std::strcmp(g_name, TEXT_Get("TXT_DEFAULTNAME")) == 0) LAYMAN_ClearText(g_screen, kNameField);
}

int USERLOG_AcceptChar(int character) {
  const auto within = [=](char first, char last) {
    return character >= first && character <= last;
  };
  return within('A', 'Z') || within('a', 'z') || within('0', '9') ||
         kNameCharacters.find(static_cast<char>(character)) != std::string_view::npos;
}

// The list

void USERLOG_OnGridPrerender(KOVDGRIDDATA*, int) { USERLOG_UpdateDeleteButton(); }

const char* USERLOG_CellText(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row) {
  if (row == kNoUserRow) return TEXT_Get("TXT_NOUSER");
  g_drawnUser = UserInRow(row);
  return g_drawnUser.USERNAME;
}

LRESULT USERLOG_OnGridMSG(KOVDGRIDDATA*, VODGRIDCOLUMN*, int, UINT message) {
  if (message == WM_LBUTTONDBLCLK) TakeSelectedRow();
  return 0;
}

void CreateList() {
  {
    const ScopedLock lock(FELOCK);
    se_users_sort(kUsersByName, /*descending=*/false);
  }
  LAYMAN_CreateDataGrid(g_screen, kUserList, CountRows(), 0, 0, 0, 0, nullptr,
                        USERLOG_OnGridPrerender, USERLOG_OnGridMSG, nullptr);
  GridColumnDefinition column;
  LAYMAN_InitGridColumn(&column);
  column.width = Layout().objects[kUserList].width;
  column.line_height = kLineHeight;
  LAYMAN_AddGridColumn(g_screen, kUserList, 0, &column, nullptr, USERLOG_CellText);
  LAYMAN_CreateSlider(g_screen, kScrollBar, 0, 1, 1, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kUserList, kScrollBar);
}

}  // namespace

void USERLOG_Enter() {
  const int controller = CONTCFG_SelectedController();
  g_screen.Load();
  g_screen.CreateTexts({kTitle, kNewUserLabel, kHint});
  g_screen.CreateButtons({kTakeButton, kCancelButton, kDeleteButton}, Clicked<USERLOG_OnButtonMSG>);
  LAYMAN_CreateGenericArt(g_screen, kControllerIcon, 0, nullptr);
  const GameFile& icon = gamefile::kSmallControllerIcons[controller];
  LAYMAN_SetGenericArt(g_screen, kControllerIcon, icon.folder, icon.name,
                       CONTROLLER_IconShape(controller));

  ResetName();
  LAYMAN_CreateTextEx(g_screen, kNameField, g_name, sizeof g_name, 0, kWidestName, nullptr,
                      USERLOG_AcceptChar, USERLOG_OnNameEnter, nullptr,
                      Pressed<USERLOG_OnNameClick>);

  CreateList();
  LAYMAN_SetGridTopRow(g_screen, kUserList, RowOfUser(CONTROLLER_Slot(controller).USERID));
  USERLOG_UpdateDeleteButton();
  g_screen.Show();
}
