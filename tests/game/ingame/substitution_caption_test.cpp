// The substitutions of a played match as the overlay's caption names them.

#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_graphics.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/ingame/overlay/overlay_table.h"
#include "game/match/made_up_teams.h"
#include "game/match/simulation.h"
#include "game/state/actor.h"
#include "game/state/match_setup.h"
#include "support/game_fixture.h"
#include "vaun/gfx/windows/window.h"

namespace {

using testing::HasSubstr;

const MatchInput kNoInput[kMatchUsers] = {};
constexpr int kSubstitution = 30;

// Two made-up sides whose players' names say their side, with the crests of two shipped teams.
class SubstitutionCaption : public GameTest {
 protected:
  SubstitutionCaption() {
    SetUpMatch();
    Name(MATCHSETUP.home_team, MATCHSETUP.home, "SA", "Saguaros", "Home", 1);
    Name(MATCHSETUP.away_team, MATCHSETUP.away, "NY", "Voltage", "Away", 2);
    OVERLAY_SetDrawMode(1);
    OVERLAY_Init();
    OVERLAY_LoadGraphics();
  }
  ~SubstitutionCaption() override {
    WINDOW_release();
    OVERLAY_Shutdown();
    OVERLAY_SetDrawMode(0);
    MATCHSETUP = {};
  }

  static void Name(SETEAM& team, MatchSide& side, const char* code, const char* name,
                   const char* players, int16_t number) {
    std::memcpy(team.TEAMABR2, code, 2);
    std::strcpy(team.TEAMNAME, name);
    std::strcpy(team.CITYNAME, name);
    team.TEAMNUM = number;
    for (int i = 0; i < side.player_count; ++i)
      std::snprintf(side.players[i].NAME, sizeof side.players[i].NAME, "%s%d", players, i);
  }

  static Overlay* Shown() {
    for (Overlay* m = OVERLAYSTATUS.head; m; m = m->next)
      if (m->id == kSubstitution) return m;
    return nullptr;
  }

  // "12 Away9" of a side's player on court, or of one on its bench.
  static bool Names(const std::string& line, int side, bool on_court) {
    for (int id = side * 5; id < side * 5 + 5; ++id) {
      const ACTOR& actor = *ACTOR_Object(id);
      if (line == std::to_string(actor.number) + " " + actor.name) return on_court;
    }
    const MatchSide& roster = side ? MATCHSETUP.away : MATCHSETUP.home;
    for (int i = 0; i < roster.player_count; ++i) {
      const SEPLAYER& player = roster.players[i];
      if (line == std::to_string(player.NUMBER) + " " + player.NAME) return !on_court;
    }
    return false;
  }
};

// Each caption names the side's player who has just come on, and the one of the same side who
// went off for him: by their places on the roster, whichever actors they had.
TEST_F(SubstitutionCaption, NamesThePlayerWhoCameOnAndTheOneHeReplaced) {
  MATCH_Setup();
  int captions = 0;
  for (int tick = 0; captions < 6 && !MATCH_IsOver(); ++tick) {
    MATCH_Tick(kNoInput);
    Overlay* m = Shown();
    // Nothing moves the captions on here, so that none holds its place in front of the next.
    if (!m) {
      OVERLAY_Purge();
      continue;
    }
    SCOPED_TRACE("tick " + std::to_string(tick));
    OverlayMessageTable[kSubstitution].draw(m);
    const bool away = m->values[2] == MATCHSETUP.away_team.TEAMNUM;
    EXPECT_THAT(m->texts[0], HasSubstr(away ? "Voltage" : "Saguaros"));
    EXPECT_TRUE(Names(m->texts[1], away, true)) << m->texts[1];
    const std::string line = m->texts[2];
    ASSERT_EQ(line.substr(0, 4), "for ");
    EXPECT_TRUE(Names(line.substr(4), away, false)) << line;
    OVERLAY_Purge();
    ++captions;
  }
  EXPECT_GE(captions, 3) << "a whole match has its substitutions";
}

}  // namespace
