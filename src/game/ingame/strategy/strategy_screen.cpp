// The play assignments of up to four controllers, on offence (screen 58) or on defence (59): the
// eight plays of the selected controller beside the actions that call them, and a diagram that
// animates the play under the pointer from the match's play tables.
#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "game/base/format.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/screen/skeleton.h"
#include "game/ingame/ingame_screens.h"
#include "game/ingame/strategy/play_diagram.h"
#include "game/input/user_input.h"
#include "game/league/tables/users.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/play_tables.h"
#include "layouts/strategy.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"
#include "vaun/core/memory/memory.h"
#include "vaun/display/main_window.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

namespace {

using namespace layouts::strategy;

constexpr int kShownSlots = 4;
constexpr uintptr_t kDiagramTimer = 12;
constexpr UINT kDiagramMilliseconds = 65;
constexpr int kNameSize = 40;

constexpr int kLabels[kAssignments] = {kAction1Label, kAction2Label, kAction3Label, kAction4Label,
                                       kAction5Label, kAction6Label, kAction7Label, kAction8Label};
constexpr int kRows[kAssignments] = {kPlay1, kPlay2, kPlay3, kPlay4,
                                     kPlay5, kPlay6, kPlay7, kPlay8};
constexpr int kLists[kAssignments] = {kPlay1List, kPlay2List, kPlay3List, kPlay4List,
                                      kPlay5List, kPlay6List, kPlay7List, kPlay8List};
constexpr const char* kOffenceLabels[kAssignments] = {
    "GLOBALTXT_PASS2", "GLOBALTXT_SHOOT", "GLOBALTXT_PIVOT",        "GLOBALTXT_CROSSOVER",
    "GLOBALTXT_TURBO", "GLOBALTXT_FAKE",  "GLOBALTXT_DIRECT_SHOOT", "GLOBALTXT_DIRECT_PASS"};
constexpr const char* kDefenceLabels[kAssignments] = {
    "GLOBALTXT_DIRECT_PASS", "GLOBALTXT_LASTMANBACK", "GLOBALTXT_FACEUP", "GLOBALTXT_TURBO",
    "GLOBALTXT_STEAL",       "GLOBALTXT_HANDCHECK",   "GLOBALTXT_SWITCH", "GLOBALTXT_JUMP"};
// The assignment that each row shows: the actions call them in another order on defence.
constexpr int kOffenceAssignment[kAssignments] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kDefenceAssignment[kAssignments] = {6, 7, 5, 4, 3, 1, 2, 0};
constexpr int kIcons[kShownSlots] = {kUser1Icon, kUser2Icon, kUser3Icon, kUser4Icon};
constexpr int kNames[kShownSlots] = {kUser1Name, kUser2Name, kUser3Name, kUser4Name};

// The markers: shapes of the five players in path order, the ball and the attackers.
constexpr const char* kPlayerShapes[kPlayers] = {"5555", "4444", "3333", "2222", "1111"};
enum MarkerFile { kNumbers, kNumbersLit, kPositions, kPositionsLit, kMarkerFiles };

struct User {
  int slot;
  int icon;  // 0-6
  int choice[kAssignments];
  char name[kNameSize];
};

struct Strategy {
  bool defence = false;
  PlayChoice choices[kOffensiveChoices];
  int choicecount = 0;
  const char* texts[kOffensiveChoices];
  User users[kShownSlots];
  int usercount = 0;
  int selected = 0;
  PlayDiagram diagram = {};
  SHAPEFILE* court = nullptr;
  SHAPEFILE* markers[kMarkerFiles] = {};
};
Strategy g_strategy;
int g_markerStyle = 1;  // 1 numbers, 0 positions; kept between visits
constexpr const char* kStyleNames[] = {"TXT_POSITION", "TXT_NUMBER"};

void STRATEGY_Exit(int choice);
void STRATEGY_Shown();
void STRATEGY_OnMessage(HWND, UINT message, WPARAM wparam, LPARAM);
int STRATEGY_NextScreen(int) { return SCREEN_AfterGame(); }

Screen g_screen({.name = "strategy",
                 .on_shown = STRATEGY_Shown,
                 .on_message = STRATEGY_OnMessage,
                 .on_exit = STRATEGY_Exit,
                 .next_screen = STRATEGY_NextScreen});

Strategy& S() { return g_strategy; }
int AssignmentOf(int row) { return (S().defence ? kDefenceAssignment : kOffenceAssignment)[row]; }

// The icons

struct IconPicture {
  GameFile file;
  int normal, selected;
};

IconPicture IconOf(int type) {
  if (type == 0) return {{"miscfe", "cpusmall.fsh"}, 1, 1};
  constexpr int kFiles[] = {0, 0, 1, 2, 3, 2, 3};
  const bool keyboard = type >= 5;
  return {gamefile::kLargeControllerIcons[kFiles[type]], keyboard ? 3 : 0, keyboard ? 4 : 1};
}

int IconType(int slot) {
  switch (slot) {
    case 0: return 1;
    case 1: return 2;
    case 2: return USERINPUT_DeviceInfo(4) ? 3 : 5;
    default: return USERINPUT_DeviceInfo(5) ? 4 : 6;
  }
}

void ShowIcon(int user, bool selected) {
  const IconPicture picture = IconOf(S().users[user].icon);
  LAYMAN_SetGenericArt(g_screen, kIcons[user], picture.file.folder, picture.file.name,
                       selected ? picture.selected : picture.normal);
}

// The diagram

SHAPE* Marker(MarkerFile file, const char* name) {
  return S().markers[file] ? SHAPE_findentry(S().markers[file], name) : nullptr;
}

void DrawMarker(const DiagramMarker& m, SHAPE* shape) {
  if (m.visible && shape)
    SHAPE_drawblendhot(shape, DIAGRAM_ScreenX(S().diagram, m), DIAGRAM_ScreenY(S().diagram, m));
}

void DrawDiagram() {
  if (!g_screen.IsBuilt()) return;
  WINDOW* window = LAYMAN_GetWindow(g_screen, kDiagram);
  if (!window) return;
  const PlayDiagram& d = S().diagram;
  const MarkerFile normal = g_markerStyle ? kNumbers : kPositions;
  const MarkerFile lit = g_markerStyle ? kNumbersLit : kPositionsLit;
  {
    const ScopedLock lock(FELOCK);
    WINDOW_set(window);
    if (SHAPE* court = S().court ? SHAPE_findentry(S().court, "0000") : nullptr)
      SHAPE_draw(court, 0, 0);
    if (d.animating) {
      if (d.defence)
        for (const DiagramMarker& m : d.attacker) DrawMarker(m, Marker(normal, "xxxx"));
      for (int p = 0; p < kPlayers; ++p) {
        const bool holds = p == d.holder && !d.passing;
        DrawMarker(d.player[p], Marker(holds ? lit : normal, kPlayerShapes[p]));
      }
      DrawMarker(d.ball, Marker(d.passing ? normal : lit, "circ"));
    }
    WINDOW_release();
  }
  if (const HWND art = static_cast<lminst*>(g_screen)->objects[kDiagram].hwnd)
    PostMessageA(art, kMsgSetDirty, 1, 0);
}

void StopDiagram() {
  DIAGRAM_Stop(S().diagram);
  DrawDiagram();
}

// The choice shown on a row's button and under the diagram.
const PlayChoice* ChoiceOf(int row) {
  if (S().usercount == 0) return nullptr;
  const int choice = S().users[S().selected].choice[AssignmentOf(row)];
  return &S().choices[std::clamp(choice, 0, S().choicecount - 1)];
}

void Describe(int row) {
  const PlayChoice* choice = ChoiceOf(row);
  if (!choice) return;
  static char second[2 * kChoiceTextSize];
  const bool defence = S().defence;
  const char* first = nullptr;
  TEXT_Format(second, "%s", choice->text);
  if (!defence && choice->play == 0) {
    first = "TXT_AUTOSELECT";
    TEXT_Format(second, TEXT_Get("TXT_FROMPLAYS"), choice->text);
  } else if (!defence && !STRATEGY_Animates(defence, *choice)) {
    first = "TXT_DYNAMIC_PLAY";
  } else if (defence && choice->set == 5) {
    first = "TXT_AUTOSELECT";
    TEXT_Format(second, "%s", TEXT_Get("TXT_FROMDEFSETS"));
  }
  if (first) {
    LAYMAN_SetText(g_screen, kDescription1, TEXT_Get(first));
    LAYMAN_Show(g_screen, kDescription1);
  }
  LAYMAN_SetText(g_screen, kDescription2, second);
  LAYMAN_Show(g_screen, kDescription2);
  if (!STRATEGY_Animates(defence, *choice)) return StopDiagram();
  if (defence) {
    DIAGRAM_StartSet(S().diagram, PLAYTABLES.defence[choice->set]);
  } else {
    const int play = PLAYTABLES.set[choice->set].first + choice->play - 1;
    DIAGRAM_StartPlay(S().diagram, PLAYTABLES.play[std::clamp(play, 0, kOffensivePlays - 1)]);
  }
}

void LeaveRow() {
  LAYMAN_Hide(g_screen, kDescription1);
  LAYMAN_Hide(g_screen, kDescription2);
  StopDiagram();
}

// The rows

int RowOf(int object) {
  for (int row = 0; row < kAssignments; ++row)
    if (kRows[row] == object) return row;
  return -1;
}

void ShowRow(int row) {
  const PlayChoice* choice = ChoiceOf(row);
  LAYMAN_SetText(g_screen, kRows[row], choice ? choice->text : "");
}

void Choose(int row, int choice) {
  if (S().usercount == 0) return;
  S().users[S().selected].choice[AssignmentOf(row)] = choice;
  ShowRow(row);
}

int g_openRow = -1;

void OnRow(KOVMLTIBUTDATA* control, int code) {
  const int row = RowOf(control->id);
  if (row < 0 || S().usercount == 0) return;
  const int count = S().choicecount;
  const int current = S().users[S().selected].choice[AssignmentOf(row)];
  switch (code) {
    case kMsgLeftClicked:
    case kMsgRightClicked:
      Choose(row, (current + (code == kMsgLeftClicked ? count - 1 : 1)) % count);
      LeaveRow();
      Describe(row);
      break;
    case kMsgMiddleClicked:
      g_openRow = row;
      LAYMAN_DropDown({.layout = g_screen,
                       .object = kLists[row],
                       .count = count,
                       .entries = S().texts,
                       .selection = current,
                       .on_select = [](int, int choice) { Choose(g_openRow, choice); },
                       .flags = VOLISTSTYLE_TEXTS});
      break;
  }
}

void OnRowHover(KOVMLTIBUTDATA* control, int code) {
  const int row = RowOf(control->id);
  if (row < 0) return;
  if (code == kMsgPointerEntered) return Describe(row);
  if (code == kMsgPointerLeft) LeaveRow();
}

void OnMarkers(KOVMLTIBUTDATA*, int code) {
  const auto set = [](int style) {
    g_markerStyle = style;
    LAYMAN_SetText(g_screen, kMarkers, TEXT_Get(kStyleNames[style]));
    DrawDiagram();
  };
  if (code == kMsgLeftClicked || code == kMsgRightClicked) return set(1 - g_markerStyle);
  if (code == kMsgMiddleClicked)
    LAYMAN_DropDown({.layout = g_screen,
                     .object = kMarkersList,
                     .count = 2,
                     .entries = kStyleNames,
                     .selection = g_markerStyle,
                     .on_select = [](int, int style) {
                       g_markerStyle = style;
                       LAYMAN_SetText(g_screen, kMarkers, TEXT_Get(kStyleNames[style]));
                     }});
}

// The users

void Refresh() {
  for (int row = 0; row < kAssignments; ++row) ShowRow(row);
  for (int user = 0; user < kShownSlots; ++user) LAYMAN_Hide(g_screen, kNames[user]);
  for (int user = 0; user < S().usercount; ++user) ShowIcon(user, false);
  if (S().usercount == 0) return;
  LAYMAN_Show(g_screen, kNames[S().selected]);
  ShowIcon(S().selected, true);
}

void OnIcon(KOVGENARTDATA* art, UINT message, int, int) {
  if (message != WM_LBUTTONDOWN) return;
  for (int user = 0; user < S().usercount; ++user)
    if (kIcons[user] == art->id) S().selected = user;
  Refresh();
}

void FindUsers() {
  S().usercount = 0;
  for (int slot = 0; slot < kShownSlots; ++slot) {
    if (!GAMESETUP.ctrlside[slot]) continue;
    User& user = S().users[S().usercount++];
    const ControllerSlot& profile = MATCHSETUP.slots[slot];
    user.slot = slot;
    user.icon = IconType(slot);
    if (profile.USERNAME[0])
      TEXT_Format(user.name, "%s", profile.USERNAME);
    else
      TEXT_Format(user.name, TEXT_Get("TXT_PLAYER"), S().usercount);
    for (int n = 0; n < kAssignments; ++n)
      user.choice[n] = STRATEGY_FindChoice(S().defence, profile, n,
                                           std::span(S().choices).first(S().choicecount));
  }
}

void CreateUsers() {
  for (int user = 0; user < S().usercount; ++user) {
    LAYMAN_CreateText(g_screen, kNames[user], S().users[user].name);
    LAYMAN_CreateGenericArt(g_screen, kIcons[user], 0, OnIcon);
  }
}

// The pictures

void LoadPictures() {
  const auto load = [](const char* folder, const char* file, bool centred) {
    SHAPEFILE* shapes = VPATH_LoadShape(SHAPE_load, folder, file, MEM_defaultflags);
    for (int i = 0; shapes && centred && i < SHAPE_count(shapes); ++i) {
      SHAPE* shape = SHAPE_entry(shapes, i);
      shape->hotx = static_cast<int16_t>(shape->width / 2);
      shape->hoty = static_cast<int16_t>(shape->height / 2);
    }
    return shapes;
  };
  S().court = load("miscfe", "1court5.fsh", false);
  S().markers[kNumbers] = load("miscfe", "a1to5wht.fsh", true);
  S().markers[kNumbersLit] = load("miscfe", "a1to5yel.fsh", true);
  S().markers[kPositions] = load("textart", "aPoswht.fsh", true);
  S().markers[kPositionsLit] = load("textart", "aPosyel.fsh", true);
}

void FreePictures() {
  if (S().court) MEM_free(std::exchange(S().court, nullptr));
  for (SHAPEFILE*& file : S().markers)
    if (file) MEM_free(std::exchange(file, nullptr));
}

// Leaving

// Each controller shown takes its plays, and a stored user keeps them in his profile.
void Apply() {
  const ScopedLock lock(FELOCK);
  for (int u = 0; u < S().usercount; ++u) {
    const User& user = S().users[u];
    ControllerSlot& slot = MATCHSETUP.slots[user.slot];
    for (int n = 0; n < kAssignments; ++n)
      STRATEGY_Assign(S().defence, slot, n, S().choices[user.choice[n]]);
    if (slot.USERID >= 0) se_users_write_record(&slot);
  }
}

void OnToolbarButton(int choice) {
  DIAGRAM_Stop(S().diagram);
  g_screen.Leave(choice);
}

void OnToolbarTarget(int screen) {
  if (screen == SCREEN_GetCurrent()) return;
  if (screen != kScreenGameSetup || !g_bInMatch) return g_screen.LeaveFor(screen);
  g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2", kChoiceQuitMatch,
                       kWipeOutToLeft);
}

void STRATEGY_Exit(int choice) {
  KillTimer(GRAPH_gethwnd(), kDiagramTimer);
  if (choice == kChoiceQuitMatch) {
    INGAMESCREEN_QuitMatch();
  } else if (choice != kChoiceBack) {
    Apply();
  }
  FreePictures();
  DIAGRAM_Stop(S().diagram);
}

void STRATEGY_Shown() { SetTimer(GRAPH_gethwnd(), kDiagramTimer, kDiagramMilliseconds, nullptr); }

void STRATEGY_OnMessage(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_TIMER && wparam == kDiagramTimer && DIAGRAM_Tick(S().diagram)) DrawDiagram();
}

void Enter(bool defence) {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  S().defence = defence;
  g_screen.Load();
  S().choicecount = STRATEGY_BuildChoices(defence, S().choices);
  for (int i = 0; i < S().choicecount; ++i) S().texts[i] = S().choices[i].text;
  FindUsers();
  S().selected = 0;
  LAYMAN_CreateBanner(g_screen, kTitle,
                      TEXT_Get(defence ? "TXT_DEFENSIVE_STRATEGY" : "TXT_OFFENSIVE_STRATEGY"));
  LAYMAN_CreateMultiButton(g_screen, kMarkers, TEXT_Get(kStyleNames[g_markerStyle]), nullptr,
                           OnMarkers);
  CreateUsers();
  const char* const* labels = defence ? kDefenceLabels : kOffenceLabels;
  for (int row = 0; row < kAssignments; ++row) {
    LAYMAN_CreateText(g_screen, kLabels[row], TEXT_Get(labels[row]));
    LAYMAN_CreateMultiButton(g_screen, kRows[row], "", nullptr, OnRow, OnRowHover);
  }
  LAYMAN_CreateGenericArt(g_screen, kDiagram, 0, nullptr);
  for (int text : {kDescription1, kDescription2}) {
    LAYMAN_CreateText(g_screen, text, "");
    LAYMAN_Hide(g_screen, text);
  }
  Refresh();
  LoadPictures();
  const laymanobj& art = static_cast<lminst*>(g_screen)->objects[kDiagram];
  S().diagram = {};
  S().diagram.width = art.width;
  S().diagram.height = art.height;
  DrawDiagram();
  g_screen.AddToolbar(OnToolbarButton, OnToolbarTarget);
  TOOLBAR_Command(kToolbarDisable, kToolbarSaveBit);
  TOOLBAR_EnableEntries(false, {kScreenResumeMatch});
  g_screen.Show();
}

}  // namespace

void STRATEGY_OffenceEnter() { Enter(false); }
void STRATEGY_DefenceEnter() { Enter(true); }
