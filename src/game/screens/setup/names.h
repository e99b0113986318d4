// The text keys of the values that the set-up screens choose from, by value.
#pragma once

inline constexpr const char* kModeNames[] = {
    "TXT_EXHIBITION_GAME", "TXT_SEASON_GAME", "TXT_PLAYOFF_GAME", "TXT_FRANCHISE_MODE",
    "TXT_3PT_SHOOTOUT",    "TXT_PRACTICE",    "TXT_ONEONONE",     "TXT_MULTIPLAYER"};
inline constexpr const char* kStyleNames[] = {"TXT_ARCADE", "TXT_SIMULATION"};
inline constexpr const char* kSkillNames[] = {"TXT_ROOKIE", "TXT_STARTER", "TXT_ALL_STAR",
                                              "TXT_SUPERSTAR"};
inline constexpr const char* kQuarterNames[] = {"TXT_2_MINUTES",  "TXT_3_MINUTES", "TXT_4_MINUTES",
                                                "TXT_5_MINUTES",  "TXT_6_MINUTES", "TXT_7_MINUTES",
                                                "TXT_8_MINUTES",  "TXT_9_MINUTES", "TXT_10_MINUTES",
                                                "TXT_11_MINUTES", "TXT_12_MINUTES"};
inline constexpr const char* kPointsNames[] = {"TXT_11_POINTS", "TXT_15_POINTS", "TXT_21_POINTS"};

// Of the three-point shoot-out.
inline constexpr const char* kShootoutNames[] = {"TXT_NORMAL", "TXT_SPEED_GAME"};
inline constexpr const char* kSplitScreenNames[] = {"TXT_OFF", "TXT_SINGLE_PLAYER",
                                                    "TXT_TWO_PLAYER"};

// Of network games.
inline constexpr const char* kConnectionNames[] = {"TXT_MODEMSETUP", "GLOBALTXT_NETWORKSETUP",
                                                   "TXT_INTERNETSETUP", "GLOBALTXT_MATCHMAKER"};
inline constexpr const char* kNetworkGameNames[] = {"TXT_FIVEONFIVE", "TXT_ONEONONE"};
