// The columns of the league's thirteen tables, in file order. This header needs no library, so the
// data tool builds the shipped tables from the very lists that the game reads them by.
#pragma once

#include "game/league/column.h"
#include "game/state/league_rows.h"
#include "game/state/player.h"
#include "game/state/team.h"
#include "game/state/user.h"

// Columns for members of the namespace's `Row`.
#define COLUMN_OF(name, member) \
  ColumnFor<std::remove_cvref_t<decltype(Row{}.member)>>(name, offsetof(Row, member))
#define COLUMN(member) COLUMN_OF(#member, member)
#define FLAG(member) COLUMN(member).As('L', 1)
#define DATE(member) COLUMN(member).As('D', 8)

namespace league::schema {

namespace counters {
using Row = PlayerCounters;
inline constexpr auto kColumns = std::array{
    COLUMN(FGATTEMPTS), COLUMN(FGMADE), COLUMN(THREEPTATT), COLUMN(THREEPTMAD), COLUMN(FTATTEMPTS),
    COLUMN(FTMADE),     COLUMN(BLOCKS), COLUMN(OFFREB),     COLUMN(ASSISTS),    COLUMN(PERFOUL),
    COLUMN(STEALS),     COLUMN(DEFREB), COLUMN(TURNOVERS),  COLUMN(MINUTES)};
}  // namespace counters

namespace ratings {
using Row = PlayerRatings;
inline constexpr auto kColumns =
    std::array{COLUMN(FGPBASE),    COLUMN(THREEPTBAS), COLUMN(FTPBASE),    COLUMN(DNKABILITY),
               COLUMN(STLABILITY), COLUMN(BLKABILITY), COLUMN(OREABILITY), COLUMN(DREABILITY),
               COLUMN(BALABILITY), COLUMN(OFFABILITY), COLUMN(DEFABILITY), COLUMN(SPEED),
               COLUMN(QUICK),      COLUMN(JUMP),       COLUMN(DRIBBLE),    COLUMN(DSTRENGTH),
               COLUMN(DHARDY),     COLUMN(DSHOOTRANG), COLUMN(RANGE2),     COLUMN(FATIGUE),
               COLUMN(INSIDESC),   COLUMN(CLUTCH)};
}  // namespace ratings

namespace totals {
using Row = TeamTotals;
inline constexpr auto kColumns =
    std::array{COLUMN(GOALS),  COLUMN(SHOTS),   COLUMN(GOALS3),    COLUMN(SHOTS3),  COLUMN(FTMADE),
               COLUMN(FTATT),  COLUMN(BLOCKS),  COLUMN(REBOUNDS),  COLUMN(ASSISTS), COLUMN(FOULS),
               COLUMN(STEALS), COLUMN(DEFREBS), COLUMN(TURNOVERS), COLUMN(PTSFOR),  COLUMN(PTSAGST),
               COLUMN(GAMES),  COLUMN(MINS),    COLUMN(HWINS),     COLUMN(HLOSSES), COLUMN(AWINS),
               COLUMN(ALOSSES)};
// For the season, then for the playoffs.
inline constexpr auto kBothLevels = Join(Level(0, "S", kColumns), Level(1, "P", kColumns));
}  // namespace totals

namespace penalties {
using Row = Ratings<int16_t>;
inline constexpr auto kColumns =
    std::array{COLUMN(FGPBASE),    COLUMN(THREEPTBAS),       COLUMN(FTPBASE),
               COLUMN(DNKABILITY), COLUMN(STLABILITY),       COLUMN(BLKABILITY),
               COLUMN(OREABILITY), COLUMN(DREABILITY),       COLUMN(BALABILITY),
               COLUMN(OFFABILITY), COLUMN(DEFABILITY),       COLUMN(SPEED),
               COLUMN(QUICK),      COLUMN_OF("DJUMP", JUMP), COLUMN_OF("DDRIBBLE", DRIBBLE),
               COLUMN(DSTRENGTH),  COLUMN(DHARDY),           COLUMN(DSHOOTRANG),
               COLUMN(FATIGUE),    COLUMN(INSIDESC),         COLUMN(CLUTCH)};
}  // namespace penalties

namespace players {
using Row = SEPLAYER;
constexpr auto StatLevel(int level, std::string_view prefix) {
  const Column started = COLUMN(GAMESSTART).Named(prefix.empty() ? "GAMESSTART" : "GAMESTART");
  return Level(level, prefix,
               Join(At(offsetof(Row, stats), counters::kColumns),
                    std::array{COLUMN(GAMES), COLUMN(EJECT), started}));
}
inline constexpr auto kColumns = Join(
    std::array{COLUMN(NAME),       COLUMN(FNAME),      COLUMN(NICKNAME),   COLUMN(PLAYERID),
               COLUMN(NUMBER),     COLUMN(POSITION),   COLUMN(POSITION2),  COLUMN(HEIGHT),
               COLUMN(WEIGHT),     COLUMN(YEARSEXP),   COLUMN(COLOR),      COLUMN(BODYTYPE),
               COLUMN(HAND),       COLUMN(FACE),       COLUMN(HAIRSTYLE),  COLUMN(FACIALHAIR),
               COLUMN(EYEWEAR),    COLUMN(HEADWEAR),   COLUMN(HEADGEO),    COLUMN(NOSEGEO),
               COLUMN(EYESGEO),    COLUMN(SHOES),      COLUMN(SOCKS),      COLUMN(LELBOWPADS),
               COLUMN(RELBOWPADS), COLUMN(LWRISTBAND), COLUMN(RWRISTBAND), COLUMN(LKNEEPADS),
               COLUMN(RKNEEPADS),  COLUMN(OVERALLRTG), COLUMN(PLAYRVALUE)},
    At(offsetof(Row, ratings), ratings::kColumns),
    std::array{COLUMN(PRIMACY),    COLUMN(SCOREAREA), COLUMN(FACIALCTRL),
               COLUMN(ORIGTEAM),   COLUMN(TEAM),      COLUMN(ROSTERPOS),
               COLUMN(BIRTHDATE),  COLUMN(BIRTHTOWN), COLUMN(BIRTHSTATE),
               COLUMN(DPLACE),     COLUMN(DROUND),    COLUMN(DOVERALL),
               COLUMN(DRAFTYEAR),  COLUMN(DRAFTEDBY), COLUMN(DUNKPACK),
               COLUMN(PREFDUNK),   FLAG(IS50TEAM),    COLUMN(CAREERPKG).As('C', 1),
               COLUMN(ENVELOPE),   COLUMN(INJURYID),  FLAG(ISPLAYABLE),
               COLUMN(INJURYDATE), COLUMN(RECOVRDATE)},
    std::array{FLAG(ISCREATED), FLAG(ISROM), FLAG(ISHIDDEN), FLAG(ISFEMALE), FLAG(ISGENERATE),
               FLAG(ISHISTORIC), FLAG(ACTIVEHIST), FLAG(CUSTOMFACE), FLAG(TRADEABLE),
               COLUMN(PLRSUBID), COLUMN(DUPECOUNT), COLUMN(ID7), COLUMN(L_PORT), COLUMN(PLAYERPKG),
               COLUMN_OF("SCHOOLNUM", school.SCHOOLID), FLAG(INSEASON), FLAG(INPLAYOFF)},
    std::array{COLUMN(ROOKIEPKG), COLUMN(ROOKVALUE),  COLUMN(ROOKIERANK), COLUMN(ROOKIERNK2),
               COLUMN(ROOKSTR1),  COLUMN(ROOKSTR2),   COLUMN(ROOKSTR3),   COLUMN(ROOKWEAK1),
               COLUMN(ROOKWEAK2), COLUMN(ROOKWEAK3),  COLUMN(GRADCLASS),  COLUMN(SALARY),
               COLUMN(SALARY2),   COLUMN(SALARY3),    COLUMN(SALARYTEAM), COLUMN(SALARYTM2),
               COLUMN(SALARYTM3), COLUMN(YRSSIGNED),  COLUMN(YRSSIGNED2), COLUMN(YRSSIGNED3),
               COLUMN(YRSREMAIN), COLUMN(YRSREMAIN2), COLUMN(YRSREMAIN3), COLUMN(RETIREYEAR),
               COLUMN(TMREFUSAL), COLUMN(WEEKLYMVP),  COLUMN(MONTHLYMVP), COLUMN(ALLSTARMVP),
               COLUMN(RAWOFFVAL), COLUMN(RAWDEFVAL),  COLUMN(OFFVALUE),   COLUMN(DEFVALUE)},
    std::array{Unbound("SCRATCH1", 'N', 11), Unbound("SCRATCH2", 'N', 11)}, StatLevel(0, ""),
    StatLevel(1, "S"), StatLevel(2, "P"), StatLevel(3, "D"));
}  // namespace players

namespace teams {
using Row = SETEAM;
// MAINPLAY and DEFPLAY hold the names of plays, where the row has their numbers.
inline constexpr auto kColumns =
    Join(std::array{COLUMN(TEAMNUM),    COLUMN(TEAMNAME),   COLUMN(CITYNAME),   COLUMN(ABBREV),
                    COLUMN(SHPNAME),    COLUMN(TEAMABR2),   COLUMN(TEAMCODE),   COLUMN(SEED),
                    COLUMN(LOCATIONID), COLUMN(SCORING),    COLUMN(REBPOS),     COLUMN(BALLCTRL),
                    COLUMN(DEFENSE),    COLUMN(OVERALL),    COLUMN(RAWSCORING), COLUMN(RAWREBPOS),
                    COLUMN(RAWBALLCTL), COLUMN(RAWDEFENSE), COLUMN(RAWOVERALL), COLUMN(RTGADJUST),
                    COLUMN(HOMEADV),    COLUMN(OFFENSEPCT)},
         Numbered<6>(Unbound("MAINPLAY", 'C', 12)), Numbered<6>(COLUMN_OF("SUBPLAY", SUBPLAY[0])),
         Numbered<3>(Unbound("DEFPLAY", 'C', 12)),
         std::array{COLUMN(PCOLORR), COLUMN(PCOLORG), COLUMN(PCOLORB), COLUMN(PCOLORI),
                    COLUMN(SCOLORR), COLUMN(SCOLORG), COLUMN(SCOLORB), COLUMN(SCOLORI)},
         Channels(COLUMN(BORDER)), Channels(COLUMN(RIM)), Channels(COLUMN(TXTCOLOR)),
         Channels(COLUMN(TOP)), Channels(COLUMN(BOTTOM)),
         std::array{COLUMN(HOMESHOE), COLUMN(AWAYSHOE), COLUMN(SUNDAYSHOE), FLAG(EXCITEDCRD),
                    COLUMN(CONFERENCE), COLUMN(DIVISION), COLUMN(INSEASON), COLUMN(INPLAYOFF),
                    FLAG(ISHUMAN), FLAG(ISCANADIAN), COLUMN(WINSTREAK), COLUMN(LONGESTW),
                    COLUMN(LONGESTL), COLUMN(DIVISIONW), COLUMN(DIVISIONL), COLUMN(CONFWINS),
                    COLUMN(CONFLOSSES), COLUMN(LASTTEN), Unbound("SCRATCH", 'N', 6)},
         At(offsetof(Row, stats), totals::kBothLevels));
}  // namespace teams

namespace career {
using Row = SECAREER;
inline constexpr auto kStats = std::array{
    COLUMN(GAMES),     COLUMN(START),     COLUMN(MINUTES), COLUMN(FGMADE),    COLUMN(FGATTEMPT),
    COLUMN(THREEPTMA), COLUMN(THREEPTAT), COLUMN(FTMADE),  COLUMN(FTATTEMPT), COLUMN(OFFREB),
    COLUMN(DEFREB),    COLUMN(ASSISTS),   COLUMN(STEALS),  COLUMN(TURNOVERS), COLUMN(BLOCKS),
    COLUMN(EJECT),     COLUMN(PERFOUL)};
inline constexpr auto kColumns =
    Join(std::array{COLUMN(YEAR), COLUMN(TEAMNUM), COLUMN(PLAYERID), COLUMN(TEAM)},
         Level(0, "S", kStats), Level(1, "P", kStats));
}  // namespace career

namespace tmcareer {
using Row = SETMCAREER;
inline constexpr auto kColumns = Join(
    std::array{COLUMN(YEAR), COLUMN(TEAMNUM), COLUMN(LONGESTW), COLUMN(LONGESTL), COLUMN(PORESULT)},
    At(offsetof(Row, stats), totals::kBothLevels));
}  // namespace tmcareer

namespace users {
using Row = SEUSER;
inline constexpr auto kColumns = Join(
    std::array{COLUMN(USERID), COLUMN(USERNAME), COLUMN(SKILLLEVEL), COLUMN(SHOTCTRL),
               COLUMN(MOVEMODE), COLUMN(ANALOGMODE)},
    Numbered<8>(COLUMN_OF("OFFPLAY", OFFPLAY[0])), Numbered<8>(COLUMN_OF("DEFPLAY", DEFPLAY[0])),
    Numbered<8>(COLUMN_OF("PLAYNUM", PLAYNUM[0])), At(offsetof(Row, stats), totals::kColumns));
}  // namespace users

namespace playstat {
using Row = SEPLAYSTAT;
inline constexpr auto kColumns = Join(
    std::array{Unbound("HOME", 'L', 1), COLUMN(NAME), COLUMN(FNAME), COLUMN(TEAMABBREV),
               COLUMN(PLAYERID), COLUMN(TEAMNUM), COLUMN(NUMBER), COLUMN(POSITION), COLUMN(HEIGHT),
               COLUMN(WEIGHT), COLUMN(YEARSEXP), COLUMN(SCHOOL)},
    At(offsetof(Row, ratings), ratings::kColumns), std::array{COLUMN(OVERALLRTG), FLAG(ACTIVEHIST)},
    At(offsetof(Row, stats), counters::kColumns),
    std::array{COLUMN(GAMES), COLUMN(EJECT), COLUMN(GAMESSTART), COLUMN(IGSTRENGTH),
               COLUMN(CUSTOM).As('N', 16, 4)});
}  // namespace playstat

namespace gmresult {
using Row = SEGMRESULT;
inline constexpr auto kColumns = std::array{
    COLUMN(GAMEID),    DATE(DATE),         COLUMN(YEARIDX),    COLUMN(AWAYTEAM),  COLUMN(HOMETEAM),
    COLUMN(ATEAMNAME), COLUMN(ACITYNAME),  COLUMN(HTEAMNAME),  COLUMN(HCITYNAME), FLAG(ISHOME),
    COLUMN(AWAYSCORE), COLUMN(HOMESCORE),  FLAG(SEASON),       FLAG(AFTERROAD),   FLAG(A2NDGAME),
    FLAG(H2NDGAME),    COLUMN(AGAMECOUNT), COLUMN(HGAMECOUNT), FLAG(OVERTIME)};
}  // namespace gmresult

namespace injury {
using Row = SEINJURY;
inline constexpr auto kColumns =
    Join(std::array{COLUMN(INJURYID), COLUMN(INJCLASS), COLUMN(INJTYPE)},
         Translated(COLUMN_OF("DESCRIP", description), "DESCRIP"),
         std::array{COLUMN(MINDAYS), COLUMN(MAXDAYS), FLAG(PLAYABLE), COLUMN(LIKELYHOOD)},
         At(offsetof(Row, penalties), penalties::kColumns));
}  // namespace injury

namespace location {
using Row = SELOCATION;
inline constexpr auto kColumns =
    std::array{COLUMN(LOCATIONID), COLUMN(CITY),      COLUMN(STATE),
               COLUMN(STADIUM),    COLUMN(SHOTCLOCK), Unbound("STADMODEL", 'C', 1)};
}  // namespace location

namespace schools {
using Row = SESCHOOL;
inline constexpr auto kColumns =
    Join(std::array{COLUMN(SCHOOLID)}, Translated(COLUMN_OF("SCHOOLNAME", name), "SCHOOLNAM"),
         std::array{COLUMN(SCHOOLFREQ)});
}  // namespace schools

namespace rtgxref {
using Row = SERTGXREF;
inline constexpr auto kColumns =
    std::array{COLUMN(XREFID),     COLUMN(FGPBASE),    COLUMN(THREEPTBAS), COLUMN(FTPBASE),
               COLUMN(STLABILITY), COLUMN(BLKABILITY), COLUMN(OREABILITY), COLUMN(DREABILITY),
               COLUMN(BALABILITY), COLUMN(FGATTEMPT),  COLUMN(FGMADE),     COLUMN(THREEPTAT),
               COLUMN(THREEPTMA),  COLUMN(FTATTEMPT),  COLUMN(FTMADE),     COLUMN(BLOCKS),
               COLUMN(OFFREB),     COLUMN(ASSISTS),    COLUMN(PERFOUL),    COLUMN(STEALS),
               COLUMN(DEFREB),     COLUMN(TURNOVERS),  COLUMN(MINUTES),    COLUMN(GAMES),
               COLUMN(EJECT)};
}  // namespace rtgxref

namespace schedule {
using Row = SESCHED;
inline constexpr auto kColumns = std::array{COLUMN(HOME_TEAM).As('N', 3),
                                            COLUMN(AWAY_TEAM).As('N', 3),
                                            COLUMN(TIME_H).As('N', 2),
                                            COLUMN(TIME_M).As('N', 2),
                                            COLUMN(DATE),
                                            COLUMN(LOCATION).As('N', 2),
                                            Unbound("NETWORK", 'N', 1),
                                            COLUMN(HOME_SCORE).As('N', 3),
                                            COLUMN(AWAY_SCORE).As('N', 3),
                                            FLAG(PLAYED),
                                            FLAG(OVERTIME)};
}  // namespace schedule

// The kinds of news share columns, so each has a list of its own that binds some of them.
namespace dailynws {
using Row = SENEWS;
inline constexpr auto kColumns = Join(
    std::array{
        COLUMN(TYPE), DATE(DATE), Unbound("INJURYDATE", 'D', 8), Unbound("RECOVRDATE", 'D', 8),
        Unbound("TEAMNUM1", 'N', 6), Unbound("TEAMNUM2", 'N', 6), Unbound("NUMPLYRS1", 'N', 6),
        Unbound("NUMPLYRS2", 'N', 6), Unbound("SALARY1", 'N', 11), Unbound("SALARY2", 'N', 11),
        Unbound("YRSSIGNED1", 'N', 6), Unbound("YRSSIGNED2", 'N', 6), Unbound("INJURYID", 'N', 6),
        Unbound("RECOVERED", 'L', 1), Unbound("WIN", 'L', 1), Unbound("NUMGAMES", 'N', 6),
        Unbound("ASESCORE", 'N', 6), Unbound("ASWSCORE", 'N', 6), Unbound("POEVENT", 'N', 6)},
    Numbered<6>(Unbound("PLAYERID", 'N', 6)));
}  // namespace dailynws

namespace transaction_news {
using Row = TransactionNews;
inline constexpr auto kColumns =
    Join(std::array{COLUMN(TEAMNUM1), COLUMN(TEAMNUM2), COLUMN(NUMPLYRS1), COLUMN(NUMPLYRS2),
                    COLUMN(SALARY1), COLUMN(SALARY2), COLUMN(YRSSIGNED1), COLUMN(YRSSIGNED2)},
         Numbered<3>(COLUMN_OF("PLAYERID", players1[0])),
         Numbered<3>(COLUMN_OF("PLAYERID", players2[0]), '4'));
}  // namespace transaction_news

namespace injury_news {
using Row = InjuryNews;
inline constexpr auto kColumns = std::array{COLUMN(PLAYERID1), COLUMN(INJURYID), FLAG(RECOVERED),
                                            DATE(INJURYDATE), DATE(RECOVRDATE)};
}  // namespace injury_news

namespace streak_news {
using Row = StreakNews;
inline constexpr auto kColumns = std::array{COLUMN(TEAMNUM1), FLAG(WIN), COLUMN(NUMGAMES)};
}  // namespace streak_news

namespace award_news {
using Row = AwardNews;
inline constexpr auto kColumns = std::array{COLUMN(PLAYERID1), COLUMN(PLAYERID2)};
}  // namespace award_news

inline constexpr TableSchema kPlayers{"PLAYERS", players::kColumns};
inline constexpr TableSchema kCareer{"CAREER", career::kColumns};
inline constexpr TableSchema kTeams{"TEAMS", teams::kColumns};
inline constexpr TableSchema kLocation{"LOCATION", location::kColumns};
inline constexpr TableSchema kInjury{"INJURY", injury::kColumns};
inline constexpr TableSchema kUsers{"USERS", users::kColumns};
inline constexpr TableSchema kSchools{"SCHOOLS", schools::kColumns};
inline constexpr TableSchema kSchedule{"SCHEDULE", schedule::kColumns};
inline constexpr TableSchema kRtgXref{"RTGXREF", rtgxref::kColumns};
inline constexpr TableSchema kTmCareer{"TMCAREER", tmcareer::kColumns};
inline constexpr TableSchema kGmResult{"GMRESULT", gmresult::kColumns};
inline constexpr TableSchema kPlayStat{"PLAYSTAT", playstat::kColumns};
inline constexpr TableSchema kDailyNws{"DAILYNWS", dailynws::kColumns};

inline constexpr std::array kAllTables{kPlayers,  kCareer,   kTeams,    kLocation, kInjury,
                                       kUsers,    kSchools,  kSchedule, kRtgXref,  kTmCareer,
                                       kGmResult, kPlayStat, kDailyNws};

}  // namespace league::schema

#undef COLUMN_OF
#undef COLUMN
#undef FLAG
#undef DATE
