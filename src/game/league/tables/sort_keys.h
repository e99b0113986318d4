// Runs of sort keys that several tables have. Statistics go by their stems.
#pragma once

namespace league {

inline constexpr const char* kRecordOrderKey[] = {"RECNO()"};

inline constexpr const char* kPlayerStatKeys[] = {
    "GAMES",
    "MINUTES",
    "MINUTES/GAMES",
    "FGMADE",
    "FGATTEMPTS",
    "FGMADE/FGATTEMPTS",
    "FTMADE",
    "FTATTEMPTS",
    "FTMADE/FTATTEMPTS",
    "THREEPTMAD",
    "THREEPTATT",
    "THREEPTMAD/THREEPTATT",
    "(FGMADE*2)+THREEPTMAD+FTMADE",
    "((FGMADE*2)+THREEPTMAD+FTMADE)/GAMES",
};

// These follow the points, for a player's seasons too.
inline constexpr const char* kPlayerFloorKeys[] = {
    "ASSISTS",       "ASSISTS/GAMES", "STEALS",          "STEALS/GAMES",  "BLOCKS",
    "BLOCKS/GAMES",  "TURNOVERS",     "TURNOVERS/GAMES", "OFFREB+DEFREB", "(OFFREB+DEFREB)/GAMES",
    "OFFREB",        "OFFREB/GAMES",  "DEFREB",          "DEFREB/GAMES",  "PERFOUL",
    "PERFOUL/GAMES", "EJECT",
};

inline constexpr const char* kTotalsKeys[] = {
    "PTSFOR",
    "PTSFOR/GAMES",
    "PTSAGST",
    "PTSAGST/GAMES",
    "GOALS",
    "SHOTS",
    "GOALS/SHOTS",
    "GOALS3",
    "SHOTS3",
    "GOALS3/SHOTS3",
    "FTMADE",
    "FTATT",
    "FTMADE/FTATT",
    "REBOUNDS+DEFREBS",
    "REBOUNDS",
    "DEFREBS",
    "(REBOUNDS+DEFREBS)/GAMES",
    "REBOUNDS/GAMES",
    "DEFREBS/GAMES",
    "BLOCKS",
    "BLOCKS/GAMES",
    "STEALS",
    "STEALS/GAMES",
    "ASSISTS",
    "ASSISTS/GAMES",
    "TURNOVERS",
    "TURNOVERS/GAMES",
    "FOULS",
    "FOULS/GAMES",
    "GAMES",
    "MINS",
};

// Wins, losses, record and winning percentage.
inline constexpr const char* kHomeRecordKeys[] = {"HWINS", "HLOSSES", "HWINS/GAMES", "HWINS/GAMES"};
inline constexpr const char* kAwayRecordKeys[] = {"AWINS", "ALOSSES", "AWINS/GAMES", "AWINS/GAMES"};
inline constexpr const char* kRecordKeys[] = {"HWINS+AWINS", "HLOSSES+ALOSSES",
                                              "(HWINS+AWINS)/GAMES", "(HWINS+AWINS)/GAMES"};

}  // namespace league
