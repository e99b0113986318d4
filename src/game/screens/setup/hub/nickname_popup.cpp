#include "game/screens/setup/hub/nickname_popup.h"

#include <cctype>

#include "game/base/settings_file.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/skeleton.h"
#include "layouts/nickpop.h"

namespace {

using namespace layouts::nickpop;

constexpr char kKey[] = "nickname";
constexpr int kLongestName = 12;

char g_nickname[kLongestName + 1];  // the field types straight into it
void (*g_onClosed)();

const char* DefaultName() { return TEXT_Get("TXT_PLAYER"); }

void NICKPOP_Exit(int) {
  kMultiplayerSection.WriteText(kKey, g_nickname[0] ? g_nickname : DefaultName());
}

Screen g_popup({.name = "nickpop",
                .texts = "multiplr",
                .shape = ScreenShape::kPopup,
                .on_exit = NICKPOP_Exit,
                .on_closed = [](int) { g_onClosed(); }});

int NICKPOP_IsValidChar(int character) {
  return character != '_' && std::isprint(static_cast<unsigned char>(character));
}

void NICKPOP_OnButtonMSG(int button) { g_popup.Leave(button); }

}  // namespace

void NICKPOP_Show(void (*on_closed)()) {
  g_onClosed = on_closed;
  g_popup.Load();
  // The file's name is read one character shorter than a typed one may be.
  kMultiplayerSection.ReadText(kKey, DefaultName(), std::span(g_nickname, kLongestName));
  g_popup.CreateTexts({kTitle});
  LAYMAN_CreateTextEx(g_popup, kNameField, g_nickname, kLongestName, 0, 0, nullptr,
                      NICKPOP_IsValidChar, nullptr, nullptr, nullptr);
  g_popup.CreateButtons({kOkButton}, Clicked<NICKPOP_OnButtonMSG>);
  g_popup.Show();
}
