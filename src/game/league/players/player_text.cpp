#include "game/league/players/player_text.h"

#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/league/tables/reference.h"
#include "game/league/tables/teams.h"
#include "game/state/feglobal.h"

using namespace league;

namespace {

constexpr const char* kHeaders[kPlayerStatCount] = {
    "GLOBALTXT_HDR_ID",           "GLOBALTXT_HDR_FIRSTNAME",      "GLOBALTXT_HDR_NAME",
    "GLOBALTXT_HDR_NICKNAME",     "GLOBALTXT_HDR_NAME",           "GLOBALTXT_HDR_NAME",
    "GLOBALTXT_HDR_NAME",         "GLOBALTXT_HDR_NAME",           "GLOBALTXT_HDR_BIRTHDATE",
    "GLOBALTXT_HDR_BIRTHPLACE",   "GLOBALTXT_HDR_SCHOOL",         "GLOBALTXT_HDR_NUMBER_ABBREV",
    "GLOBALTXT_HDR_HEIGHT",       "GLOBALTXT_HDR_WEIGHT",         "GLOBALTXT_HDR_YEARSPRO",
    "GLOBALTXT_HDR_HANDEDNESS",   "GLOBALTXT_HDR_POSITION",       "GLOBALTXT_HDR_POSABBREV",
    "GLOBALTXT_HDR_TEAM",         "GLOBALTXT_HDR_DRAFTYEAR",      "GLOBALTXT_HDR_DRAFTEDBY",
    "GLOBALTXT_HDR_DRAFTPOS",     "GLOBALTXT_HDR_INJURY",         "GLOBALTXT_HDR_INJURYDATE",
    "GLOBALTXT_HDR_RECOVERYDATE", "GLOBALTXT_HDR_GRADCLASS",      "GLOBALTXT_HDR_SALARY",
    "GLOBALTXT_HDR_YEARSSIGNED",  "GLOBALTXT_HDR_YEARSREMAINING", "GLOBALTXT_HDR_GAMESSTARTED",
    "GLOBALTXT_HDR_GAMESPLAYED",  "GLOBALTXT_HDR_MINSPLAYED",     "GLOBALTXT_HDR_FIELDGOALS",
    "GLOBALTXT_HDR_FGATTEMPTS",   "GLOBALTXT_HDR_FGMADE",         "GLOBALTXT_HDR_FGPERCENT",
    "GLOBALTXT_HDR_FREETHROWS",   "GLOBALTXT_HDR_FTATTEMPTS",     "GLOBALTXT_HDR_FTMADE",
    "GLOBALTXT_HDR_FTPERCENT",    "GLOBALTXT_HDR_3POINT",         "GLOBALTXT_HDR_3PATTEMPTS",
    "GLOBALTXT_HDR_3PMADE",       "GLOBALTXT_HDR_3PPERCENT",      "GLOBALTXT_HDR_POINTS",
    "GLOBALTXT_HDR_PPG",          "GLOBALTXT_HDR_OFFREB",         "GLOBALTXT_HDR_OREBPERGAME",
    "GLOBALTXT_HDR_DEFREB",       "GLOBALTXT_HDR_DREBPERGAME",    "GLOBALTXT_HDR_REBOUNDS",
    "GLOBALTXT_HDR_PERFOULS",     "GLOBALTXT_HDR_EJECTIONS",      "GLOBALTXT_HDR_ASSISTS",
    "GLOBALTXT_HDR_ASSPERGAME",   "GLOBALTXT_HDR_STEALS",         "GLOBALTXT_HDR_STLPERGAME",
    "GLOBALTXT_HDR_BLOCKS",       "GLOBALTXT_HDR_BLKPERGAME",     "GLOBALTXT_HDR_TURNOVERS",
    "GLOBALTXT_HDR_TOPERGAME",    "GLOBALTXT_HDR_MINSPERGAME",    "GLOBALTXT_HDR_REBSPERGAME",
    "GLOBALTXT_HDR_FOULSPERGAME",
};

constexpr const char* kPositions[] = {"GLOBALTXT_CENTER", "GLOBALTXT_POWER_FORWARD",
                                      "GLOBALTXT_SMALL_FORWARD", "GLOBALTXT_SHOOTING_GUARD",
                                      "GLOBALTXT_POINT_GUARD"};
constexpr const char* kShortPositions[] = {"GLOBALTXT_C", "GLOBALTXT_PF", "GLOBALTXT_SF",
                                           "GLOBALTXT_SG", "GLOBALTXT_PG"};
constexpr const char* kClasses[] = {"GLOBALTXT_HSSENIOR", "GLOBALTXT_FRESHMAN",
                                    "GLOBALTXT_SOPHOMORE", "GLOBALTXT_JUNIOR", "GLOBALTXT_SENIOR"};

// A counter's two statistics: its total, and that per game.
struct Counter {
  int total_stat;
  int per_game_stat;
  int total;
};
constexpr int kNoStat = -1;

std::string_view Trimmed(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

const char* Name(std::span<char> out, int stat, const SEPLAYER& player) {
  if (!player.FNAME[0]) return player.NAME;
  switch (stat) {
    case kStatFullName: return TEXT_Format(out, "%s %s", player.FNAME, player.NAME);
    case kStatLastCommaFirst: return TEXT_Format(out, "%s, %s", player.NAME, player.FNAME);
    case kStatInitialAndName: return TEXT_Format(out, "%c. %s", player.FNAME[0], player.NAME);
    default: return TEXT_Format(out, "%s, %c.", player.NAME, player.FNAME[0]);
  }
}

const char* BirthPlace(std::span<char> out, const SEPLAYER& player) {
  const std::string_view state = Trimmed(player.BIRTHSTATE);
  if (state.starts_with('?')) return "";
  return TEXT_Format(out, state.empty() ? "%s" : "%s, %s", Trimmed(player.BIRTHTOWN), state);
}

const char* SchoolName(SEPLAYER* player) {
  if (engine.schools.d4) ReadSchool(player);
  return player->school.name;
}

const char* TeamName(std::span<char> out, const SEPLAYER& player) {
  SETEAM team;
  if (!engine.teams.d4 || !ReadTeam(player.TEAM, &team)) return "";
  return TEXT_Format(out, "%s", team.TEAMNAME);
}

// Null for a statistic whose value is not its text.
const char* Words(std::span<char> out, int stat, const SEPLAYER& player) {
  switch (stat) {
    case kStatFirstName: return player.FNAME;
    case kStatLastName: return player.NAME;
    case kStatNickname: return player.NICKNAME;
    case kStatFullName:
    case kStatLastCommaFirst:
    case kStatInitialAndName:
    case kStatLastCommaInitial: return Name(out, stat, player);
    case kStatBirthDate: return LOCALE_FormatDatePicture(out, player.BIRTHDATE);
    case kStatBirthPlace: return BirthPlace(out, player);
    case kStatHeight: return LOCALE_FormatHeight(out, player.HEIGHT);
    case kStatWeight: return LOCALE_FormatWeight(out, player.WEIGHT);
    case kStatHand:
      return TEXT_Get(player.HAND ? "GLOBALTXT_LEFT_HANDED" : "GLOBALTXT_RIGHT_HANDED");
    case kStatPositionAbbrev: return Header(kShortPositions, player.POSITION);
    case kStatDraftedBy: return player.DRAFTEDBY;
    case kStatInjuryDate: return LOCALE_FormatDatePicture(out, player.INJURYDATE);
    case kStatRecoveryDate: return LOCALE_FormatDatePicture(out, player.RECOVRDATE);
    case kStatClass: return Header(kClasses, player.GRADCLASS);
    case kStatSalary:
      if (player.SALARY == feglobal.minsalary) return TEXT_Get("GLOBALTXT_MINIMUM");
      return LOCALE_FormatNumber(out, player.SALARY);
    default: return nullptr;
  }
}

StatValue PersonalStat(int stat, SEPLAYER* player, char* buffer, int length) {
  StatText text(buffer, length);
  char scratch[sizeof engine.text];
  if (const char* words = Words(scratch, stat, *player)) return text.String(words);

  switch (stat) {
    case kStatSchool:
      if (buffer) text.String(SchoolName(player));
      return player->school.SCHOOLID;
    case kStatTeam:
      if (buffer) text.String(TeamName(scratch, *player));
      return player->TEAM;
    case kStatPosition: text.String(Header(kPositions, player->POSITION)); return player->POSITION;
    case kStatYearsPro:
      player->YEARSEXP ? text.Number(player->YEARSEXP) : text.Key("GLOBALTXT_ROOKIEABBREV");
      return player->YEARSEXP;
    case kStatJersey: return text.Number(player->NUMBER, kFormatJersey);
    case kStatDraftYear: return text.Number(player->DRAFTYEAR, kFormatOptional);
    case kStatDraftPlace:
      return text.Number(static_cast<uint8_t>(player->DOVERALL), kFormatOptionalByte);
    case kStatInjury: return text.Number(player->INJURYID);
    case kStatYearsSigned: return text.Number(player->YRSSIGNED);
    case kStatYearsRemaining: return text.Number(std::max<int>(player->YRSREMAIN, 0));
    default: return text.Number(player->PLAYERID);
  }
}

StatValue ShootingStat(int stat, const PlayerCounters& did, char* buffer, int length) {
  const int made[] = {did.FGMADE, did.FTMADE, did.THREEPTMAD};
  const int attempts[] = {did.FGATTEMPTS, did.FTATTEMPTS, did.THREEPTATT};
  const int index = stat - kStatFieldGoals;
  return StatText(buffer, length, kMissingAsNotAvailable)
      .Shooting(index % 4, made[index / 4], attempts[index / 4]);
}

Counter FindCounter(int stat, const SEPLAYER& player) {
  const PlayerCounters& did = player.stats;
  const Counter counters[] = {
      {kStatGamesStarted, kNoStat, player.GAMESSTART},
      {kStatGames, kNoStat, player.GAMES},
      {kStatEjections, kNoStat, player.EJECT},
      {kStatMinutes, kStatMinutesPerGame, did.MINUTES},
      {kStatPoints, kStatPointsPerGame, did.Points()},
      {kStatOffensiveRebounds, kStatOffensiveReboundsPerGame, did.OFFREB},
      {kStatDefensiveRebounds, kStatDefensiveReboundsPerGame, did.DEFREB},
      {kStatRebounds, kStatReboundsPerGame, did.DEFREB + (did.OFFREB == -1 ? 0 : did.OFFREB)},
      {kStatFouls, kStatFoulsPerGame, did.PERFOUL},
      {kStatAssists, kStatAssistsPerGame, did.ASSISTS},
      {kStatSteals, kStatStealsPerGame, did.STEALS},
      {kStatBlocks, kStatBlocksPerGame, did.BLOCKS},
      {kStatTurnovers, kStatTurnoversPerGame, did.TURNOVERS},
  };
  return *std::ranges::find_if(counters, [&](const Counter& counter) {
    return counter.total_stat == stat || counter.per_game_stat == stat;
  });
}

StatValue CountedStat(int stat, const SEPLAYER& player, char* buffer, int length) {
  const Counter counter = FindCounter(stat, player);
  const bool dashes = stat == kStatOffensiveReboundsPerGame ||
                      stat == kStatDefensiveReboundsPerGame || stat == kStatFoulsPerGame;
  if (buffer) {
    StatText text(buffer, length, dashes ? kMissingAsDash : kMissingAsNotAvailable);
    stat == counter.total_stat ? text.Number(counter.total, kFormatNegativeAsDash)
                               : text.PerGame(counter.total, player.GAMES);
  }
  return stat == kStatPointsPerGame ? Pair(counter.total, player.GAMES) : counter.total;
}

}  // namespace

StatValue se_playr_text(int stat, SEPLAYER* player, char* buffer, int length) {
  if (stat < 0 || stat >= kPlayerStatCount) {
    ERROR_abort("Invalid Stat requested!\n");
    return 0;
  }
  if (stat < kStatGamesStarted) return PersonalStat(stat, player, buffer, length);
  if (stat >= kStatFieldGoals && stat < kStatPoints)
    return ShootingStat(stat, player->stats, buffer, length);
  return CountedStat(stat, *player, buffer, length);
}

const char* se_playr_header(int stat) { return Header(kHeaders, stat); }
