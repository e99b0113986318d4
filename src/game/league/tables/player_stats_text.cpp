// What the screens show of a row of PLAYSTAT.
#include "game/base/locale.h"
#include "game/league/tables/player_stats.h"

using namespace league;

namespace {

constexpr const char* kHeaders[] = {
    "GLOBALTXT_HDR_NAME",          "GLOBALTXT_HDR_FIRSTNAME",     "GLOBALTXT_HDR_TEAM",
    "GLOBALTXT_HDR_NUMBER_ABBREV", "GLOBALTXT_HDR_POSABBREV",     "GLOBALTXT_HDR_HEIGHT",
    "GLOBALTXT_HDR_WEIGHT",        "GLOBALTXT_HDR_YEARSPRO",      "GLOBALTXT_HDR_FIELDGOAL",
    "GLOBALTXT_HDR_THREEPOINT",    "GLOBALTXT_HDR_FREETHROW",     "GLOBALTXT_HDR_DUNK",
    "GLOBALTXT_HDR_STEAL",         "GLOBALTXT_HDR_BLOCK",         "GLOBALTXT_HDR_OFFREBOUNDS",
    "GLOBALTXT_HDR_DEFREBOUNDS",   "GLOBALTXT_HDR_BALLHANDLING",  "GLOBALTXT_HDR_OFFAWARENESS",
    "GLOBALTXT_HDR_DEFAWARENESS",  "GLOBALTXT_HDR_SPEED",         "GLOBALTXT_HDR_QUICKNESS",
    "GLOBALTXT_HDR_JUMP",          "GLOBALTXT_HDR_DRIBBLE",       "GLOBALTXT_HDR_STRENGTH",
    "GLOBALTXT_HDR_HARDINESS",     "GLOBALTXT_HDR_SHOOTRANGE1",   "GLOBALTXT_HDR_SHOOTRANGE2",
    "GLOBALTXT_HDR_FATIGUE",       "GLOBALTXT_HDR_INSIDESCORING", "GLOBALTXT_HDR_CLUTCH",
    "GLOBALTXT_HDR_OVERALL",       "GLOBALTXT_HDR_FIELDGOALS",    "GLOBALTXT_HDR_3POINT",
    "GLOBALTXT_HDR_FREETHROWS",    "GLOBALTXT_HDR_POINTS",        "GLOBALTXT_HDR_OFFREB",
    "GLOBALTXT_HDR_DEFREB",        "GLOBALTXT_HDR_REBOUNDS",      "GLOBALTXT_HDR_BLOCKS",
    "GLOBALTXT_HDR_ASSISTS",       "GLOBALTXT_HDR_PERFOULS",      "GLOBALTXT_HDR_STEALS",
    "GLOBALTXT_HDR_TURNOVERS",     "GLOBALTXT_HDR_MINSPLAYED",    "GLOBALTXT_HDR_FGPERCENT",
    "GLOBALTXT_HDR_3PPERCENT",     "GLOBALTXT_HDR_FTPERCENT",     "GLOBALTXT_HDR_PPG",
    "GLOBALTXT_HDR_OREBPERGAME",   "GLOBALTXT_HDR_DREBPERGAME",   "GLOBALTXT_HDR_REBSPERGAME",
    "GLOBALTXT_HDR_BLKPERGAME",    "GLOBALTXT_HDR_ASSPERGAME",    "GLOBALTXT_HDR_FOULSPERGAME",
    "GLOBALTXT_HDR_STLPERGAME",    "GLOBALTXT_HDR_TOPERGAME",     "GLOBALTXT_HDR_MINSPERGAME",
    "GLOBALTXT_HDR_GAMESPLAYED",   "GLOBALTXT_HDR_EJECTIONS",     "",
    "GLOBALTXT_HDR_CUSTOM",        "GLOBALTXT_HDR_GAMESSTARTED",  "GLOBALTXT_HDR_SCHOOL",
};

constexpr const char* kPositions[] = {"GLOBALTXT_C", "GLOBALTXT_PF", "GLOBALTXT_SF", "GLOBALTXT_SG",
                                      "GLOBALTXT_PG"};

enum Stat {
  kName,
  kFirstName,
  kTeam,
  kJersey,
  kPosition,
  kHeight,
  kWeight,
  kYears,
  kFirstRating,
  kRange1 = 25,
  kRange2,
  kOverall = 30,
  kFirstFraction,                     // field goals, three-pointers, free throws
  kFirstCount = kFirstFraction + 3,   // the ten of CountersText
  kFirstAverage = kFirstCount + 10,   // the three again
  kFirstPerGame = kFirstAverage + 3,  // the ten again
  kGames = kFirstPerGame + 10,
  kEjections,
  kStrength,
  kCustom,
  kStarted,
  kSchool,
};

StatValue RatingText(StatText& text, int id, const SEPLAYSTAT& row) {
  const int rating = id == kOverall ? row.OVERALLRTG : row.ratings[id - kFirstRating];
  if (id != kRange1 && id != kRange2) return text.Number(rating / 2 + 50);
  LOCALE_FormatShortHeight(engine.text, rating);
  return rating;
}

StatValue CountersText(StatText& text, int id, const PlayerCounters& stats, int games) {
  const int made[] = {stats.FGMADE, stats.THREEPTMAD, stats.FTMADE};
  const int attempts[] = {stats.FGATTEMPTS, stats.THREEPTATT, stats.FTATTEMPTS};
  const int rebounds = stats.DEFREB + (stats.OFFREB == -1 ? 0 : stats.OFFREB);
  const int counts[] = {stats.Points(),  stats.OFFREB,  stats.DEFREB,  rebounds,
                        stats.BLOCKS,    stats.ASSISTS, stats.PERFOUL, stats.STEALS,
                        stats.TURNOVERS, stats.MINUTES};

  if (id < kFirstCount)
    return text.Fraction(made[id - kFirstFraction], attempts[id - kFirstFraction]);
  if (id < kFirstAverage) return text.Count(counts[id - kFirstCount]);
  if (id < kFirstPerGame)
    return text.Average(made[id - kFirstAverage], attempts[id - kFirstAverage]);
  const StatValue total = text.PerGame(counts[id - kFirstPerGame], games);
  return id == kFirstPerGame ? Pair(total, games) : total;
}

StatValue StrengthText(StatText& text, int strength) {
  text.Number(strength);
  if (strength == kFouledOut) text.Key("GLOBALTXT_FOULEDOUT");
  if (strength == kInjuredForGame) text.Key("GLOBALTXT_INJGAME");
  if (strength == kInjuredForQuarter) text.Key("GLOBALTXT_INJQUARTER");
  return strength;
}

}  // namespace

const char* se_playerstats_header(int id) { return Header(kHeaders, id); }

StatValue se_playerstats_text(int id, const SEPLAYSTAT* row, char* out, int length) {
  StatText text(out, length);
  if (id >= kFirstRating && id <= kOverall) return RatingText(text, id, *row);
  if (id >= kFirstFraction && id < kGames) return CountersText(text, id, row->stats, row->GAMES);
  switch (id) {
    case kName: return text.String(row->NAME);
    case kFirstName: return text.String(row->FNAME);
    case kTeam: return text.String(row->TEAMABBREV);
    case kJersey: return text.Number(row->NUMBER, kFormatJersey);
    case kPosition: return text.String(Header(kPositions, row->POSITION));
    case kHeight: return text.String(LOCALE_FormatHeight(nullptr, row->HEIGHT));
    case kWeight: return text.String(LOCALE_FormatWeight(nullptr, row->WEIGHT));
    case kYears:
      row->YEARSEXP ? text.Number(row->YEARSEXP) : text.Key("GLOBALTXT_ROOKIEABBREV");
      return row->YEARSEXP;
    case kGames: return text.Count(row->GAMES);
    case kEjections: return text.Count(row->EJECT);
    case kStrength: return StrengthText(text, row->IGSTRENGTH);
    case kCustom: TEXT_Format(engine.text, "%.2f", row->CUSTOM); return 0;
    case kStarted: return text.Count(row->GAMESSTART);
    case kSchool: return text.String(row->SCHOOL);
  }
  return 0;
}
