// kovmatch [--home TEAMNUM] [--away TEAMNUM] [--minutes N] [--seed N] [--script FILE] [--json]
//
// Plays one match, computer against computer, on the league and plays of the install it stands
// in, with no window and no sound, and prints its box score; with --json one JSON object, in which
// each side has its players' lines (whether each started), the referee's calls on it by kind and
// the men it had fouled out. A script gives the eight controllers' input words tick by tick: a
// line a tick, up to eight hexadecimal words, missing ones 0. With a script the first controller
// plays for the home side and the second for the away side, and when it ends the computer plays
// on for them.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/league/engine.h"
#include "game/league/match/match_teams.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/teams.h"
#include "game/match/box_score.h"
#include "game/match/events/match_events.h"
#include "game/match/play_tables.h"
#include "game/match/simulation.h"
#include "game/settings/game_settings.h"
#include "game/shell/headless.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"
#include "platform/drive.h"
#include "platform/text.h"
#include "private_drive.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/file/devices/file_system.h"

namespace {

struct Options {
  int home = 0, away = 1;
  int minutes = 12;
  uint32_t seed = 1;
  std::string script;
  bool json = false;
};

constexpr const char* kStatKeys[kStatCodes] = {"points",
                                               "field_goals_made",
                                               "field_goals_attempted",
                                               "three_pointers_made",
                                               "three_pointers_attempted",
                                               "free_throws_made",
                                               "free_throws_attempted",
                                               "rebounds",
                                               "offensive_rebounds",
                                               "defensive_rebounds",
                                               "blocks",
                                               "steals",
                                               "assists",
                                               "turnovers",
                                               "fouls",
                                               "two_pointers_made",
                                               "two_pointers_attempted"};
constexpr const char* kShortKeys[kStatCodes] = {"PTS", "FGM", "FGA", "3PM", "3PA", "FTM",
                                                "FTA", "REB", "OR",  "DR",  "BLK", "STL",
                                                "AST", "TO",  "PF",  "2PM", "2PA"};

// The referee's calls, by kind: each violation and foul that he calls, goaltending of a two and of
// a three as one.
struct CallKind {
  const char* key;
  Ruling ruling, also;
};
constexpr CallKind kCallKinds[] = {
    {"defensive_foul", kRulingDefensiveFoul, kRulingNone},
    {"charge", kRulingCharge, kRulingNone},
    {"offensive_foul", kRulingOffensiveFoul, kRulingNone},
    {"illegal_defence", kRulingIllegalDefence, kRulingNone},
    {"out_of_bounds", kRulingOutOfBounds, kRulingNone},
    {"backcourt", kRulingBackcourt, kRulingNone},
    {"travelling", kRulingTravelling, kRulingNone},
    {"goaltending", kRulingGoaltendingTwo, kRulingGoaltendingThree},
    {"three_seconds", kRulingThreeSeconds, kRulingNone},
    {"shot_clock", kRulingShotClock, kRulingNone},
    {"five_seconds", kRulingFiveSeconds, kRulingNone},
    {"ten_seconds", kRulingTenSeconds, kRulingNone},
};

bool Number(std::string_view text, auto* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc{} && end == text.data() + text.size();
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--json")
      options->json = true;
    else if (arg == "--home" && has_value) {
      if (!Number(argv[++i], &options->home)) return false;
    } else if (arg == "--away" && has_value) {
      if (!Number(argv[++i], &options->away)) return false;
    } else if (arg == "--minutes" && has_value) {
      if (!Number(argv[++i], &options->minutes)) return false;
    } else if (arg == "--seed" && has_value) {
      if (!Number(argv[++i], &options->seed)) return false;
    } else if (arg == "--script" && has_value)
      options->script = argv[++i];
    else
      return false;
  }
  return options->minutes >= 2 && options->minutes <= 12;
}

bool ReadScript(const std::string& path, std::vector<std::vector<uint32_t>>* ticks) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::vector<uint32_t>& tick = ticks->emplace_back(kMatchUsers, 0u);
    std::string word;
    for (int u = 0; u < kMatchUsers && words >> word; ++u)
      if (std::from_chars(word.data(), word.data() + word.size(), tick[u], 16).ec != std::errc{})
        return false;
  }
  return true;
}

// The simulation style's rules, as the rules screen makes them by default.
void SetRules(const Options& options) {
  GameSetup& g = GAMESETUP;
  g.mode = kModeExhibition;
  GSETUP_SimulationRules(options.minutes);
  g.skill = kSkillStarter;
  g.seed = options.seed;
  g.seed2 = options.seed * 2654435761u + 1;
}

bool Played(const STATLINE& line) { return line.ticks[kBoxScoreGame] > 0 || line.started; }

void PrintJsonSide(int side) {
  const TEAMREC& team = TEAMRECS[side];
  const MatchSide& roster = side == 0 ? MATCHSETUP.home : MATCHSETUP.away;
  std::printf("{\"team\": %d, \"score\": %d, \"players\": [", team.teamid, team.score);
  bool first = true;
  for (int i = 0; i < roster.player_count; ++i) {
    const STATLINE& line = BOXSCORE[side * kMatchRosterSize + i];
    if (!Played(line)) continue;
    const SEPLAYER& p = roster.players[i];
    std::printf("%s{\"name\": \"", first ? "" : ", ");
    first = false;
    for (const char* c = p.NAME; *c && c < p.NAME + sizeof p.NAME; ++c) {
      const unsigned char ch = static_cast<unsigned char>(*c);
      if (ch == '"' || ch == '\\')
        std::printf("\\%c", ch);
      else if (ch < 0x20)
        std::printf("\\u%04x", ch);
      else if (ch < 0x80)
        std::putchar(ch);
      else
        std::printf("%c%c", 0xC0 | (ch >> 6), 0x80 | (ch & 0x3F));  // Windows-1252 as Latin-1
    }
    std::printf("\", \"started\": %s, \"minutes\": %d", line.started ? "true" : "false",
                line.minutes[kBoxScoreGame]);
    for (int code = 0; code < kStatCodes; ++code)
      std::printf(", \"%s\": %d", kStatKeys[code], line.value[kBoxScoreGame][code]);
    std::printf("}");
  }
  std::printf("], \"calls\": {");
  for (const CallKind& kind : kCallKinds)
    std::printf("%s\"%s\": %d", &kind == kCallKinds ? "" : ", ", kind.key,
                MATCH_Calls(side, kind.ruling) + MATCH_Calls(side, kind.also));
  std::printf("}, \"fouled_out\": %d}", MATCH_Calls(side, kRulingFouledOut));
}

void PrintJson() {
  std::printf("{\"home\": ");
  PrintJsonSide(0);
  std::printf(", \"away\": ");
  PrintJsonSide(1);
  std::printf(", \"hooks\": {");
  bool first = true;
  for (int e = 0; e < kEventCount; ++e) {
    const uint32_t count = MATCHEVENT_Count(MatchEvent(e));
    if (count == 0) continue;
    const std::string_view name = MATCHEVENT_Name(MatchEvent(e));
    std::printf("%s\"%.*s\": %u", first ? "" : ", ", static_cast<int>(name.size()), name.data(),
                count);
    first = false;
  }
  std::printf("}, \"check\": \"0x%08x\"}\n", MATCH_CheckValue());
}

void PrintBoxScore() {
  for (int side = 0; side < 2; ++side) {
    const TEAMREC& team = TEAMRECS[side];
    const MatchSide& roster = side == 0 ? MATCHSETUP.home : MATCHSETUP.away;
    std::printf("%s %s %d\n", team.row->CITYNAME, team.row->TEAMNAME, team.score);
    std::printf("  %-20s MIN", "");
    for (const char* key : kShortKeys) std::printf(" %4s", key);
    std::printf("\n");
    for (int i = 0; i < roster.player_count; ++i) {
      const STATLINE& line = BOXSCORE[side * kMatchRosterSize + i];
      if (!Played(line)) continue;
      std::printf("  %-20.20s %3d", roster.players[i].NAME, line.minutes[kBoxScoreGame]);
      for (int code = 0; code < kStatCodes; ++code)
        std::printf(" %4d", line.value[kBoxScoreGame][code]);
      std::printf("\n");
    }
    std::printf("\n");
  }
  std::printf("check 0x%08x\n", MATCH_CheckValue());
}

void ReleaseControllers() {
  for (USERREC& user : USERS) {
    if (user.controlled >= 0) ACTOR_Object(user.controlled)->user = kComputerControlled;
    user.controlled = -1;
    user.side = -1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: kovmatch [--home TEAMNUM] [--away TEAMNUM] [--minutes 2-12] [--seed N] "
                 "[--script FILE] [--json]\n");
    return 2;
  }
  std::vector<std::vector<uint32_t>> script;
  if (!options.script.empty() && !ReadScript(options.script, &script)) {
    std::fprintf(stderr, "kovmatch: cannot read the script %s\n", options.script.c_str());
    return 1;
  }
  // Static, so that it is removed when a failure ends the program too.
  static const PrivateDrive drive(platform::MountedFolder());
  if (!drive.Ready()) {
    std::fprintf(stderr, "kovmatch: cannot make a drive to play on in %s\n",
                 drive.Folder().parent_path().c_str());
    return 1;
  }
  platform::MountDrive(drive.Folder());
  if (!HEADLESS_Start()) {
    std::fprintf(stderr, "kovmatch: no league in this folder\n");
    return 1;
  }
  se_teams_recalc();
  SetRules(options);
  if (!script.empty()) {
    GAMESETUP.ctrlside[0] = kSideHome;
    GAMESETUP.ctrlside[1] = kSideAway;
    GAMESETUP.ctrlpos[0] = GAMESETUP.ctrlpos[1] = -1;
  }
  MATCHSETUP.exhibhome = static_cast<int16_t>(options.home);
  MATCHSETUP.exhibaway = static_cast<int16_t>(options.away);
  se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
  // A match without its plays is not the game's, so its figures would mislead.
  if (!PLAYTABLES_Load()) {
    std::fprintf(stderr, "kovmatch: the plays in miscgame\\plays.bin cannot be read\n");
    return 1;
  }
  MATCH_Setup();
  size_t tick = 0;
  const std::vector<uint32_t> idle(kMatchUsers, 0u);
  while (!MATCH_IsOver()) {
    if (tick == script.size()) ReleaseControllers();
    const std::vector<uint32_t>& input = tick < script.size() ? script[tick] : idle;
    MATCH_Tick(input.data());
    ++tick;
  }
  GAME_TallyMinutes();
  if (options.json)
    PrintJson();
  else
    PrintBoxScore();
  se_exit();
  FILESYS_shutdown();
  return 0;
}
