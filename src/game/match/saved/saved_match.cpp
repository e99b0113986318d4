#include "game/match/saved/saved_match.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "game/base/game_mode.h"
#include "game/league/match/match_teams.h"
#include "game/league/tables/teams.h"
#include "game/state/court.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/file/loading/whole_file.h"

namespace {

// The file: a header, the set-up half of GAMESETUP, the block of MATCHSETUP from the home team to
// the court, which is also what a host sends its peers, then the moment the match resumes at (all
// zero for a match that starts afresh). The rest of either form is zero.
struct SavedHeader {
  char tag[4];  // kTag
  uint16_t form;
  uint16_t version;
  int16_t hometeam, awayteam;
  uint8_t reserved[4];
};
static_assert(sizeof(SavedHeader) == 16);

constexpr char kTag[4] = {'K', 'Z', 'S', 'M'};
constexpr uint16_t kVersion = 1;
enum SavedForm : uint16_t { kFullForm = 1, kScenarioForm = 2 };

// The fields up to here are the front end's choices; the rest belong to the running match.
constexpr size_t kSetupBytes = offsetof(GameSetup, attractstate);
constexpr size_t kBlockStart = offsetof(MatchSetup, home_team);
constexpr size_t kBlockBytes = offsetof(MatchSetup, network_away_player) - kBlockStart;

constexpr size_t kSetupOffset = sizeof(SavedHeader);
constexpr size_t kBlockOffset = kSetupOffset + kSetupBytes;
constexpr size_t kMomentOffset = kBlockOffset + kBlockBytes;
constexpr size_t kUsedBytes = kMomentOffset + sizeof(MatchMoment);
static_assert(kSetupBytes == 128 && kBlockBytes == 14304);
static_assert(kUsedBytes <= kScenarioMatchBytes);

constexpr int kTeamNumberLimit = 1000;  // the width of TEAMNUM in the tables
constexpr int kMaxOvertimes = 99;
constexpr int kMaxPoints = 999;  // in a period, as the board shows them
constexpr int32_t kMaxPeriodTicks = 12 * 60 * kMatchTicksPerSecond;

MatchMoment g_resume_moment;

size_t FormBytes(bool scenario) { return scenario ? kScenarioMatchBytes : kSavedMatchBytes; }
uint16_t FormOf(bool scenario) { return scenario ? kScenarioForm : kFullForm; }

uint8_t* BlockOf(MatchSetup& setup) { return reinterpret_cast<uint8_t*>(&setup) + kBlockStart; }
uint8_t* BytesOf(GameSetup& setup) { return reinterpret_cast<uint8_t*>(&setup); }

template <size_t N>
bool Ends(const char (&text)[N]) {
  return std::memchr(text, '\0', N) != nullptr;
}

// A name that goes into a path: no folder, no drive and no way up.
template <size_t N>
bool IsPlainName(const char (&text)[N]) {
  if (!Ends(text)) return false;
  const std::string_view name(text);
  return name.find_first_of("\\/:") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

bool IsUsable(const SEPLAYER& player) {
  return Ends(player.NAME) && Ends(player.FNAME) && Ends(player.NICKNAME) && Ends(player.ID7) &&
         Ends(player.school.name) && IsPlainName(player.L_PORT) && IsPlainName(player.PLAYERPKG);
}

bool IsUsable(const SETEAM& team) {
  const SELOCATION& place = team.location;
  return team.TEAMNUM >= 0 && team.TEAMNUM < kTeamNumberLimit && Ends(team.TEAMNAME) &&
         Ends(team.CITYNAME) && Ends(team.ABBREV) && Ends(team.TEAMABR2) && Ends(place.CITY) &&
         Ends(place.STATE) && Ends(place.STADIUM) && IsPlainName(team.SHPNAME) &&
         IsPlainName(place.model);
}

// A side fields a whole team on court, five players or the one of one-on-one, or the tip-off
// finds no one to jump.
bool IsUsable(const MatchSide& side, const GameSetup& game) {
  const int fielded = GAMEMODE_IsOneOnOne(game) ? 1 : kPlayersOnCourt / 2;
  if (side.player_count < fielded || side.player_count > kMatchRosterSize) return false;
  return std::all_of(side.players, side.players + side.player_count,
                     [](const SEPLAYER& player) { return IsUsable(player); });
}

bool IsUsable(const MatchSetup& setup, const GameSetup& game) {
  const auto ends = [](const ControllerSlot& slot) { return Ends(slot.USERNAME); };
  return IsUsable(setup.home_team) && IsUsable(setup.away_team) && IsUsable(setup.home, game) &&
         IsUsable(setup.away, game) && IsUsable(setup.extra_player) &&
         std::all_of(setup.slots, setup.slots + kControllerSlotCount, ends) &&
         Ends(setup.arena_code) && Ends(setup.game_date) && IsPlainName(setup.court_code) &&
         IsPlainName(setup.court_model) && IsPlainName(setup.court_shapes);
}

bool IsUsable(const MatchMoment& moment) {
  if (!moment.set) return true;
  const bool overtime = moment.period == kOvertimePeriod;
  const auto points = [](int16_t score) { return score >= 0 && score <= kMaxPoints; };
  return moment.period >= 0 && moment.period <= kOvertimePeriod &&
         (overtime ? moment.overtimes >= 1 && moment.overtimes <= kMaxOvertimes
                   : moment.overtimes == 0) &&
         (moment.ball == 0 || moment.ball == 1) && moment.gameclock > 0 &&
         moment.gameclock <= kMaxPeriodTicks &&
         std::ranges::all_of(moment.periodscore[0], points) &&
         std::ranges::all_of(moment.periodscore[1], points);
}

bool IsUsable(const GameSetup& setup) {
  return setup.mode <= kModeScenario && setup.quarter <= 11 &&
         std::ranges::all_of(setup.ctrlside, [](uint8_t side) { return side <= kSideHome; });
}

// What a file holds, read into records of its own so that a refused file changes nothing.
struct SavedMatch {
  SavedHeader header;
  GameSetup game;
  MatchSetup match;
  MatchMoment moment;
};

std::unique_ptr<SavedMatch> Parse(std::span<const uint8_t> bytes, bool scenario) {
  if (bytes.size() != FormBytes(scenario)) return nullptr;
  auto saved = std::make_unique<SavedMatch>();
  std::memcpy(&saved->header, bytes.data(), sizeof saved->header);
  std::memcpy(BytesOf(saved->game), bytes.data() + kSetupOffset, kSetupBytes);
  std::memcpy(BlockOf(saved->match), bytes.data() + kBlockOffset, kBlockBytes);
  std::memcpy(&saved->moment, bytes.data() + kMomentOffset, sizeof saved->moment);
  const SavedHeader& header = saved->header;
  const bool ours = std::equal(std::begin(kTag), std::end(kTag), header.tag) &&
                    header.form == FormOf(scenario) && header.version == kVersion;
  const bool teams = header.hometeam == saved->match.home_team.TEAMNUM &&
                     header.awayteam == saved->match.away_team.TEAMNUM;
  if (!ours || !teams || !IsUsable(saved->game) || !IsUsable(saved->match, saved->game) ||
      !IsUsable(saved->moment))
    return nullptr;
  return saved;
}

// The league must know both teams, or setting the match up would stop the program.
bool LeagueHas(int16_t team) {
  SETEAM row = {};
  return league::ReadTeam(team, &row);
}

}  // namespace

MatchMoment& MATCH_ResumeMoment() { return g_resume_moment; }

bool MATCH_IsSavedGame(std::span<const uint8_t> bytes, bool scenario) {
  return Parse(bytes, scenario) != nullptr;
}

bool MATCH_LoadGame(const char* path) {
  const bool scenario = GAMESETUP.scenariogame != 0;
  std::vector<uint8_t> bytes(FormBytes(scenario));
  const int size = FILE_sizeatomicq(path);
  if (size != std::ssize(bytes) || FILE_loadatatomicq(path, bytes, 0) != size) {
    DEBUG_printf("%s is no saved match.\n", path);
    return false;
  }
  const std::unique_ptr<SavedMatch> saved = Parse(bytes, scenario);
  if (!saved || !LeagueHas(saved->header.hometeam) || !LeagueHas(saved->header.awayteam)) {
    DEBUG_printf("%s is a damaged saved match.\n", path);
    return false;
  }

  std::memcpy(BytesOf(GAMESETUP), BytesOf(saved->game), kSetupBytes);
  MATCHSETUP.exhibhome = saved->header.hometeam;
  MATCHSETUP.exhibaway = saved->header.awayteam;
  GAMESETUP.restoredmatch = 1;
  se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
  // The saved rosters, line-ups and court stand over what the league has today.
  std::memcpy(BlockOf(MATCHSETUP), BlockOf(saved->match), kBlockBytes);
  g_resume_moment = saved->moment;
  GAMESETUP.restoredmatch = 0;
  return true;
}

bool MATCH_SaveGame(const char* path) {
  const bool scenario = GAMESETUP.scenariogame != 0;
  std::vector<uint8_t> bytes(FormBytes(scenario));
  SavedHeader header = {.form = FormOf(scenario),
                        .version = kVersion,
                        .hometeam = MATCHSETUP.home_team.TEAMNUM,
                        .awayteam = MATCHSETUP.away_team.TEAMNUM};
  std::copy(std::begin(kTag), std::end(kTag), header.tag);
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + kSetupOffset, BytesOf(GAMESETUP), kSetupBytes);
  std::memcpy(bytes.data() + kBlockOffset, BlockOf(MATCHSETUP), kBlockBytes);
  std::memcpy(bytes.data() + kMomentOffset, &g_resume_moment, sizeof g_resume_moment);
  return FILE_saveatomic(path, bytes);
}
