// The broadcast's title card before a match: the two teams with their league ranks and where they
// play, the two players of one-on-one, the player of a practice game or the shooters of the
// shoot-out. It takes no input, and hands over to the match.
#include <initializer_list>
#include <span>

#include "game/base/format.h"
#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/frontend/background.h"
#include "game/frontend/cursor.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/ingame/ingame_screens.h"
#include "game/league/players/player_text.h"
#include "game/league/tables/players.h"
#include "game/league/tables/reference.h"
#include "game/league/tables/teams.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "layouts/gintro1on1.h"
#include "layouts/gintro1on1n.h"
#include "layouts/gintro5on5.h"
#include "layouts/gintropractice.h"
#include "layouts/gintropracticen.h"
#include "platform/message_queue.h"
#include "vaun/display/main_window.h"
#include "vaun/gfx/drawing/draw.h"

namespace {

namespace five = layouts::gintro5on5;
namespace one = layouts::gintro1on1;
namespace practice = layouts::gintropractice;

// The playground's cards are filled as the indoor ones.
static_assert(+one::kAwayName == +layouts::gintro1on1n::kAwayName &&
              +one::kHomeName == +layouts::gintro1on1n::kHomeName &&
              +one::kAwayPortrait == +layouts::gintro1on1n::kAwayPortrait &&
              +one::kHomePortrait == +layouts::gintro1on1n::kHomePortrait &&
              +one::kTitle == +layouts::gintro1on1n::kTitle &&
              +one::kVersus == +layouts::gintro1on1n::kVersus);
static_assert(+practice::kName == +layouts::gintropracticen::kName &&
              +practice::kPortrait == +layouts::gintropracticen::kPortrait &&
              +practice::kTitle == +layouts::gintropracticen::kTitle);

constexpr int kPlaygroundCourt = 2;
constexpr int kMinShooters = 2, kMaxShooters = 8;
constexpr int16_t kShootoutArena = 19;
constexpr uintptr_t kHoldTimer = 28;
constexpr UINT kHoldMilliseconds = 3000;
constexpr int kTextSize = 100;

// Teams from outside the league, and those of the past, play in the house's studio.
constexpr int32_t kOutsideTeam = 4;

char g_title[kTextSize];
char g_texts[2 * kMaxShooters][kTextSize];

int NextScreen(int) {
  return GAMESETUP.mode == kModeThreePoint ? kScreenThreePointRound : kScreenStartMatch;
}

void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM);

// When the card has gone the page is blank until the match's loading bar.
void Blank(int) {
  KillTimer(GRAPH_gethwnd(), kHoldTimer);
  const ScopedLock lock(FELOCK);
  GRAPH_clearpages(0);
}

void Held() {
  MOUSE_Hide();
  SetTimer(GRAPH_gethwnd(), kHoldTimer, kHoldMilliseconds, nullptr);
}

Screen g_screen({.name = "gintro5on5",
                 .texts = "gintro",
                 .on_shown = Held,
                 .on_message = OnMessage,
                 .on_exit = Blank,
                 .next_screen = NextScreen});

void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_TIMER && wparam == kHoldTimer) g_screen.Leave(kChoiceNext, kWipeCut);
}

bool IsOneOnOne() {
  return GAMESETUP.mode == kModeOneOnOne ||
         (GAMESETUP.mode == kModeMultiplayer && GAMESETUP.oneonone);
}

bool OnPlayground() { return GAMESETUP.oneononecourt == kPlaygroundCourt; }

std::span<char> Room(char* text) { return {text, static_cast<size_t>(kTextSize)}; }

SEPLAYER ReadPlayer(int player_id) {
  const ScopedLock lock(FELOCK);
  SEPLAYER player{};
  se_playr_seek(player_id);
  se_playr_read(&player, 1);
  return player;
}

SETEAM ReadTeam(int16_t number) {
  SETEAM team{};
  const ScopedLock lock(FELOCK);
  league::ReadTeam(number, &team);
  return team;
}

// The shirt number and the name, as the player's pages show them.
void CreateName(int object, SEPLAYER player, char* text) {
  char number[6], name[76];
  {
    const ScopedLock lock(FELOCK);
    se_playr_text(kStatJersey, &player, number, sizeof(number));
    se_playr_text(kStatFullName, &player, name, sizeof(name));
  }
  TEXT_Format(Room(text), "%s %s", number, name);
  LAYMAN_CreateText(g_screen, object, text);
}

void CreateRank(int object, int rank, char* text) {
  if (rank == 0)
    TEXT_Format(Room(text), "%s", TEXT_Get("GLOBALTXT_NA"));
  else
    LOCALE_FormatOrdinal(Room(text), rank);
  LAYMAN_CreateText(g_screen, object, text);
}

void FormatTitle(const SETEAM& home) {
  const SELOCATION& arena = home.location;
  const bool house = home.TEAMCODE == kOutsideTeam || home.TEAMCODE == kHistoricalTeam;
  if (house || arena.LOCATIONID == 0) {
    TEXT_Format(g_title, "%s", TEXT_Get("TXT_ZUNO_FROM_VO"));
  } else if (arena.STADIUM[0] != '\0') {
    TEXT_Format(g_title, TEXT_Get("TXT_ZUNO_FROM_s_s"), arena.STADIUM, arena.CITY);
  } else {
    TEXT_Format(g_title, TEXT_Get("TXT_ZUNO_FROM_s_s"), arena.CITY, arena.STATE);
  }
}

void FillFiveOnFive() {
  using namespace five;
  g_screen.CreateTexts({kAwayScoringLabel, kHomeScoringLabel, kAwayOverallLabel, kHomeOverallLabel,
                        kAwayDefenceLabel, kHomeDefenceLabel, kAwayReboundingLabel,
                        kHomeReboundingLabel, kRanksHeading});
  const SETEAM& away = MATCHSETUP.away_team;
  const SETEAM& home = MATCHSETUP.home_team;
  LAYMAN_CreateLogo(g_screen, kAwayLogo, nullptr, &away, nullptr);
  LAYMAN_CreateLogo(g_screen, kHomeLogo, nullptr, &home, nullptr);
  LAYMAN_CreateGenericArt(g_screen, kVersus, 0, nullptr);
  struct Ranks {
    const SETEAM& team;
    int scoring, overall, defence, rebounding;
  };
  int text = 0;
  for (const Ranks& side :
       {Ranks{away, kAwayScoring, kAwayOverall, kAwayDefence, kAwayRebounding},
        Ranks{home, kHomeScoring, kHomeOverall, kHomeDefence, kHomeRebounding}}) {
    CreateRank(side.scoring, side.team.SCORING, g_texts[text++]);
    CreateRank(side.overall, side.team.OVERALL, g_texts[text++]);
    CreateRank(side.defence, side.team.DEFENSE, g_texts[text++]);
    CreateRank(side.rebounding, side.team.REBPOS, g_texts[text++]);
  }
  FormatTitle(home);
  LAYMAN_CreateText(g_screen, kTitle, g_title);
}

// Portraits 0 to n - 1, the title n, the names from n + 1: the numbering of every card's file.
void FillShootout(int shooters) {
  SELOCATION arena{};
  {
    const ScopedLock lock(FELOCK);
    if (se_location_seek(kShootoutArena)) se_location_read(&arena, 1);
  }
  // A league without the shoot-out's arena has it in the house's studio.
  if (arena.CITY[0] == '\0')
    TEXT_Format(g_title, "%s", TEXT_Get("TXT_ZUNO_FROM_VO"));
  else
    TEXT_Format(g_title, TEXT_Get("TXT_ZUNO_FROM_s_s"), arena.CITY, arena.STATE);
  LAYMAN_CreateText(g_screen, shooters, g_title);
  for (int i = 0; i < shooters; ++i) {
    const SEPLAYER& player = ShootoutContestants[i].player;
    const SETEAM team = ReadTeam(player.TEAM);
    LAYMAN_CreatePortrait(g_screen, i, nullptr, &team, &player, nullptr);
    CreateName(shooters + 1 + i, player, g_texts[i]);
  }
}

void FillPractice() {
  const SEPLAYER player = ReadPlayer(MATCHSETUP.practiceplayer);
  LAYMAN_CreatePortrait(g_screen, practice::kPortrait, nullptr, &MATCHSETUP.home_team, &player,
                        nullptr);
  CreateName(practice::kName, player, g_texts[0]);
  g_screen.CreateTexts({practice::kTitle});
}

void FillOneOnOne() {
  const SEPLAYER& away = MATCHSETUP.away.players[0];
  const SEPLAYER& home = MATCHSETUP.home.players[0];
  CreateName(one::kAwayName, away, g_texts[0]);
  LAYMAN_CreatePortrait(g_screen, one::kAwayPortrait, nullptr, &MATCHSETUP.away_team, &away,
                        nullptr);
  CreateName(one::kHomeName, home, g_texts[1]);
  LAYMAN_CreatePortrait(g_screen, one::kHomePortrait, nullptr, &MATCHSETUP.home_team, &home,
                        nullptr);
  g_screen.CreateTexts({one::kTitle});
  LAYMAN_CreateGenericArt(g_screen, one::kVersus, 0, nullptr);
}

}  // namespace

void GINTRO_Enter() {
  // The loading bar puts the moving background back as it ends.
  FEBG_SaveOption();
  DETAILSVARS.movingbg = 0;
  char layout[32];
  switch (GAMESETUP.mode) {
    case kModeExhibition:
    case kModeSeason:
    case kModePlayoffs:
    case kModeFranchise:
      g_screen.Load();
      FillFiveOnFive();
      break;
    case kModeThreePoint: {
      const int shooters = MATCHSETUP.shootout_contestant_count;
      // No card is made for another count of shooters: the shoot-out starts without one.
      if (shooters < kMinShooters || shooters > kMaxShooters) return SCREEN_Set(NextScreen(0));
      TEXT_Format(layout, "gintro3pt%d", shooters);
      g_screen.Load(layout);
      FillShootout(shooters);
      break;
    }
    case kModePractice:
      g_screen.Load(OnPlayground() ? "gintropracticen" : "gintropractice");
      FillPractice();
      break;
    default:
      if (IsOneOnOne()) {
        g_screen.Load(OnPlayground() ? "gintro1on1n" : "gintro1on1");
        FillOneOnOne();
      } else if (GAMESETUP.mode == kModeMultiplayer) {
        g_screen.Load();
        FillFiveOnFive();
      } else {
        g_screen.Load();
      }
  }
  g_screen.Show(kWipeCut);
}
