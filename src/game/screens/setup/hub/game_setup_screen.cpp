#include "game/screens/setup/hub/game_setup_screen.h"

#include <utility>

#include "game/audio/music.h"
#include "game/base/network_game.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/input/controller_slots.h"
#include "game/input/input_service.h"
#include "game/screens/setup/hub/nickname_popup.h"
#include "game/screens/setup/hub/team_area.h"
#include "game/screens/setup/names.h"
#include "game/settings/game_settings.h"
#include "game/settings/rule_sets.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/screen_id.h"
#include "layouts/gsetup.h"

namespace {

using namespace layouts::gsetup;

constexpr uint32_t kOfferedModes = 1 << kModeExhibition | 1 << kModeOneOnOne;

constexpr int kChoiceLoadGame = 100;

bool g_newlyBuilt;
bool g_leftForDemonstration;

void GSETUP_OnGlobalMsg(HWND, UINT message, WPARAM, LPARAM);
void GSETUP_Exit(int choice);
int GSETUP_NextScreen(int choice);
void GSETUP_UpdateLabels();

Screen g_screen({.name = "gsetup",
                 .on_shown = VOCT_ResetIdleTimer,
                 .on_message = GSETUP_OnGlobalMsg,
                 .on_exit = GSETUP_Exit,
                 .next_screen = GSETUP_NextScreen});

// The four settings. What the two in the middle choose depends on the mode.

void ChooseMode(int mode) {
  GAMESETUP.mode = mode;
  GSETUP_UpdateLabels();
  GAMERULES_CopySet();
}

void ChooseStyle(int style) {
  GAMESETUP.style = style;
  GAMERULES_CopySet();
}

// A network game only while network play is reached.
uint32_t OfferedModes() { return kOfferedModes | (MP_IsReached() ? 1u << kModeMultiplayer : 0); }

Selector Mode() {
  return {kMode, kModeList, kModeNames, GAMESETUP.mode, ChooseMode, ~OfferedModes()};
}

Selector Skill() {
  return {kSkill, kSkillList, kSkillNames, GAMESETUP.skill,
          [](int skill) { GAMESETUP.skill = skill; }};
}

struct Setting {
  const char* label;
  Selector selector;
};

Setting FirstSetting() {
  switch (GAMESETUP.mode) {
    case kModeThreePoint:
      return {"TXT_TYPE", {kFirst, kFirstList, kShootoutNames, MATCHSETUP.speedgame, [](int kind) {
                             MATCHSETUP.speedgame = kind;
                           }}};
    case kModeMultiplayer:
      return {"TXT_MULTIPLAYERTYPE",
              {kFirst, kFirstList, kConnectionNames, g_setupChoices.mpmodekey,
               [](int kind) { g_setupChoices.mpmodekey = kind; }}};
    default: return {"TXT_STYLE", {kFirst, kFirstList, kStyleNames, GAMESETUP.style, ChooseStyle}};
  }
}

Setting SecondSetting() {
  switch (GAMESETUP.mode) {
    case kModeThreePoint:
      return {"TXT_SPLITSCREEN",
              {kSecond, kSecondList, kSplitScreenNames, MATCHSETUP.splitscreen,
               [](int split) { MATCHSETUP.splitscreen = split; }}};
    case kModeOneOnOne:
      return {"TXT_POINTS_TO_WIN",
              {kSecond, kSecondList, kPointsNames, g_setupChoices.ptstowin,
               [](int points) { g_setupChoices.ptstowin = points; }}};
    case kModeMultiplayer:
      return {"TXT_MULTIPLAYERGAMEMODE",
              {kSecond, kSecondList, kNetworkGameNames, GAMESETUP.mpgamemodekey,
               [](int kind) { GAMESETUP.mpgamemodekey = kind; }}};
    default:
      return {"TXT_QUARTER",
              {kSecond, kSecondList, kQuarterNames, GAMESETUP.quarter,
               [](int length) { GAMESETUP.quarter = length; }}};
  }
}

Selector SelectorOf(int object) {
  switch (object) {
    case kMode: return Mode();
    case kSkill: return Skill();
    case kFirst: return FirstSetting().selector;
    default: return SecondSetting().selector;
  }
}

void ShowSetting(Object label, const Setting& setting) {
  LAYMAN_SetText(g_screen, label, TEXT_Get(setting.label));
  setting.selector.Show(g_screen);
}

void ShowCourt() {
  const bool has_court = GAMESETUP.mode == kModePractice || GAMESETUP.mode == kModeOneOnOne;
  g_screen.SetVisible({kFirstCourt, kSecondCourt}, false);
  g_screen.SetVisible({kCourtLabel, kCourtHint}, has_court);
  if (has_court) LAYMAN_Show(g_screen, GAMESETUP.oneononecourt == 1 ? kFirstCourt : kSecondCourt);
}

void GSETUP_UpdateLabels() {
  const int mode = GAMESETUP.mode;
  GAMESETUP.quarter = kSixMinuteQuarters;
  g_setupChoices.ptstowin = 0;

  GSETUP_ShowTeamArea(mode == kModeExhibition);
  ShowCourt();
  ShowSetting(kFirstLabel, FirstSetting());
  ShowSetting(kSecondLabel, SecondSetting());
  g_screen.SetEnabled({kSkill}, mode != kModeMultiplayer);
  g_screen.SetEnabled({kRulesButton},
                      mode != kModeThreePoint && mode != kModePractice && mode != kModeMultiplayer);
  g_screen.SetEnabled({kSecond}, false);
}

// What the player does

void GSETUP_OnMultiButtonMSG(KOVMLTIBUTDATA* button, int code) {
  SelectorOf(button->id).Handle(g_screen, code);
}

void ChooseCourt(int court) {
  GAMESETUP.oneononecourt = court;
  ShowCourt();
}

void OpenOverlay(SCREENID overlay) {
  if (SCREEN_GetCurrent() == kScreenGameSetup) SCREEN_Set(overlay);
}

void GSETUP_OnButtonMSG(int button) {
  switch (button) {
    case kFirstCourt: return ChooseCourt(2);
    case kSecondCourt: return ChooseCourt(1);
    case kDetailsButton: return OpenOverlay(kScreenDetails);
    case kOptionsButton: return OpenOverlay(kScreenOptions);
    case kRulesButton: return OpenOverlay(kScreenRules);
  }
}

void GoOn() { g_screen.Leave(kChoiceNext); }

void GSETUP_OnToolBarMSG(int choice) {
  if (choice == kChoiceBack)
    g_screen.AskAndLeave("TXT_QUITGAME1", "TXT_QUITGAME2", kChoiceBack, kWipeOutToLeft);
  else if (GAMESETUP.mode == kModeMultiplayer)
    NICKPOP_Show(GoOn);
  else
    GoOn();
}

// Attract mode

void StartDemonstration() {
  GSETUP_SaveIni();  // now, while the selections are still the player's
  GSETUP_SaveSelections();
  GSETUP_ResetSelections();
  g_leftForDemonstration = true;
  GoOn();
}

void EndDemonstration() {
  GSETUP_RestoreSelections();
  GAMESETUP.attractstate = kAttractRunning;
  VOCT_EndAttractMode();
  GAMESETUP.attractstate = kAttractOff;
}

void GSETUP_OnGlobalMsg(HWND, UINT message, WPARAM, LPARAM) {
  if (message != kMsgAttractChanged || SCREEN_GetCurrent() != kScreenGameSetup) return;
  if (SCREEN_IsAsking() || LAYMAN_IsPopupOpen())
    VOCT_EndAttractMode();
  else
    StartDemonstration();
}

// Leaving

void GSETUP_Exit(int) {
  GAMESETUP.ptstowin = kPointsToWin[g_setupChoices.ptstowin];
  if (!g_leftForDemonstration) GSETUP_SaveIni();
  MATCHSETUP.selteam = MATCHSETUP.exhibhome;
  MATCHSETUP.selplayer = -1;
}

int GSETUP_NextScreen(int choice) {
  if (choice == kChoiceBack) return kScreenQuit;
  if (choice == kChoiceLoadGame) return kScreenLoadGame;
  if (GAMESETUP.attractstate != kAttractOff) return kScreenBeforeTitle;
  switch (GAMESETUP.mode) {
    case kModeSeason:
    case kModeFranchise: return kScreenLeagueSetup;
    case kModePlayoffs: return kScreenPlayoffSetup;
    case kModeThreePoint: return kScreenThreePointSetup;
    case kModePractice: return kScreenPracticeSetup;
    case kModeOneOnOne: return kScreenOneOnOneSetup;
    case kModeMultiplayer:
      GAMESETUP.oneonone = GAMESETUP.mpgamemodekey;
      return kScreenModemConnect + g_setupChoices.mpmodekey;
    default: return kScreenControllerSetup;
  }
}

// Entering

void LoadSettings() {
  const ScopedLock lock(FELOCK);  // the music reads its volume meanwhile
  GSETUP_LoadIni();
  OPTIONS_LoadIni();
}

void CreateControls() {
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts(
      {kModeLabel, kFirstLabel, kSkillLabel, kSecondLabel, kCourtLabel, kCourtHint});
  g_screen.CreateButtons({kRulesButton, kOptionsButton, kDetailsButton, kFirstCourt, kSecondCourt},
                         Clicked<GSETUP_OnButtonMSG>);
  for (const Object object : {kMode, kFirst, kSkill, kSecond})
    SelectorOf(object).Create(g_screen, GSETUP_OnMultiButtonMSG);
  GSETUP_CreateTeamArea(g_screen);
}

void CreateToolbar() {
  g_screen.AddToolbar(GSETUP_OnToolBarMSG);
  TOOLBAR_Command(kToolbarDisable, kToolbarMainBit | kToolbarSaveBit);
  TOOLBAR_EnableEntries(
      false, {kScreenReorderRosters, kScreenCreatePlayer, kScreenEditPlayer, kScreenCustomTeam,
              kScreenTrades, kScreenPlayerStats, kScreenTeamStats, kScreenTeamAnalysis,
              kScreenUserStats, kScreenMusicSelect, kScreenCredits, kScreenExtras});
}

}  // namespace

void GSETUP_Enter() {
  // The timer reads the settings on the window thread. Both callers start it again.
  Music_StopTimer();
  USERINPUT_ClearSequences();
  CONTROLLER_ResetSlots();
  GAMESETUP.practice = false;
  GAMESETUP.oneonone = false;
  feglobal.exhibitiononly = true;

  g_newlyBuilt = !g_screen.IsBuilt();
  // The rules screen may have changed the style.
  if (!g_newlyBuilt) return FirstSetting().selector.Show(g_screen);

  g_screen.Load();
  LoadSettings();
  if (std::exchange(g_leftForDemonstration, false)) EndDemonstration();
  CreateControls();
  CreateToolbar();
  GSETUP_UpdateLabels();
  LAYMAN_DisableLayout(g_screen);
}

void GSETUP_Start() {
  if (!g_newlyBuilt)
    g_screen.Resume();
  else if (SCREEN_GetPrevious() == kScreenTitle)
    g_screen.Show(kWipeRandom3D, kLayoutScreen | kLayoutToolbar);
  else
    g_screen.Show(kWipeInFromLeft);
}

void GSETUP_Dispatch() {
  if (SCREEN_GetPrevious() != kScreenTitle || !g_screen.IsBuilt()) GSETUP_Enter();
  GSETUP_Start();
}
