// The rows of the team statistics: a team statistic of the league's, or a figure of the match's
// own team record. Pure tables and formatters; any thread.
#pragma once

#include <span>

#include "game/state/team_record.h"

struct TeamStatRow {
  // Writes the figure from a side's match record; null for a row of the team's statistics.
  const char* (*format)(std::span<char> out, const TEAMREC& team);
  int stat;  // of se_teams_text, for a row without a formatter
  const char* label;
};

enum class TeamStatTable { kTotals, kPerGame, kInGame };
std::span<const TeamStatRow> TEAMSTAT_Rows(TeamStatTable table);

// "%d" of this period's team fouls, of the time-outs left, and of the run.
const char* TEAMSTAT_FmtTeamFouls(std::span<char> out, const TEAMREC& team);
const char* TEAMSTAT_FmtTimeouts(std::span<char> out, const TEAMREC& team);
const char* TEAMSTAT_FmtLongestRun(std::span<char> out, const TEAMREC& team);
// The time since the side last scored: " 1:05" from a minute on, else "0:07.5".
const char* TEAMSTAT_FmtDrought(std::span<char> out, const TEAMREC& team);
