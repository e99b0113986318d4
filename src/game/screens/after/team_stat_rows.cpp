#include "game/screens/after/team_stat_rows.h"

#include <cstdint>

#include "game/base/format.h"
#include "game/state/match_globals.h"

namespace {

constexpr int kTicksPerMinute = 3600;
constexpr int kTicksPerSecond = 60;
constexpr int kTicksPerTenth = 6;

constexpr TeamStatRow kTotals[] = {
    {nullptr, 12, "TXT_POINTSFOR"},  {nullptr, 14, "TXT_POINTSAGAINST"},
    {nullptr, 16, "TXT_FIELDGOALS"}, {nullptr, 20, "TXT_3POINT"},
    {nullptr, 24, "TXT_FREETHROWS"}, {nullptr, 28, "TXT_REBOUNDS"},
    {nullptr, 29, "TXT_OFFREB"},     {nullptr, 30, "TXT_DEFREB"},
    {nullptr, 34, "TXT_BLOCKS"},     {nullptr, 36, "TXT_STEALS"},
    {nullptr, 38, "TXT_ASSISTS"},    {nullptr, 40, "TXT_TURNOVERS"},
    {nullptr, 42, "TXT_PERFOULS"},   {nullptr, 56, "TXT_WLRECORD"},
};

constexpr TeamStatRow kPerGame[] = {
    {nullptr, 13, "TXT_PFG"},       {nullptr, 15, "TXT_PAG"},       {nullptr, 19, "TXT_FGPERCENT"},
    {nullptr, 23, "TXT_3PPERCENT"}, {nullptr, 27, "TXT_FTPERCENT"}, {nullptr, 31, "TXT_REBG"},
    {nullptr, 32, "TXT_OREBG"},     {nullptr, 33, "TXT_DREBG"},     {nullptr, 35, "TXT_BLKG"},
    {nullptr, 37, "TXT_STLG"},      {nullptr, 39, "TXT_ASTG"},      {nullptr, 41, "TXT_TOG"},
    {nullptr, 43, "TXT_FPG"},       {nullptr, 57, "TXT_WL%"},
};

constexpr TeamStatRow kInGame[] = {
    {nullptr, 12, "TXT_POINTSFOR"},
    {nullptr, 16, "TXT_FIELDGOALS"},
    {nullptr, 19, "TXT_FGPERCENT"},
    {nullptr, 20, "TXT_3POINT"},
    {nullptr, 23, "TXT_3PPERCENT"},
    {nullptr, 24, "TXT_FREETHROWS"},
    {nullptr, 27, "TXT_FTPERCENT"},
    {nullptr, 29, "TXT_OFFREB"},
    {nullptr, 30, "TXT_DEFREB"},
    {nullptr, 28, "TXT_REBOUNDS"},
    {nullptr, 34, "TXT_BLOCKS"},
    {nullptr, 36, "TXT_STEALS"},
    {nullptr, 38, "TXT_ASSISTS"},
    {nullptr, 40, "TXT_TURNOVERS"},
    {nullptr, 42, "TXT_PERFOULS"},
    {TEAMSTAT_FmtTeamFouls, -1, "TXT_TEAMFOULS"},
    {TEAMSTAT_FmtTimeouts, -1, "TXT_TIMEOUTS"},
    {TEAMSTAT_FmtLongestRun, -1, "TXT_LONGESTRUN"},
    {TEAMSTAT_FmtDrought, -1, "TXT_SCORINGDROUGHT"},
};
static_assert(std::size(kTotals) == 14 && std::size(kPerGame) == 14 && std::size(kInGame) == 19);

}  // namespace

std::span<const TeamStatRow> TEAMSTAT_Rows(TeamStatTable table) {
  switch (table) {
    case TeamStatTable::kTotals: return kTotals;
    case TeamStatTable::kPerGame: return kPerGame;
    case TeamStatTable::kInGame: return kInGame;
  }
  return {};
}

const char* TEAMSTAT_FmtTeamFouls(std::span<char> out, const TEAMREC& team) {
  return TEXT_Format(out, "%d", static_cast<uint16_t>(team.fouls));
}

const char* TEAMSTAT_FmtTimeouts(std::span<char> out, const TEAMREC& team) {
  return TEXT_Format(out, "%d", static_cast<int8_t>(team.timeouts));
}

// The match record keeps the run that is going on, without its mark.
const char* TEAMSTAT_FmtLongestRun(std::span<char> out, const TEAMREC& team) {
  return TEXT_Format(out, "%d", static_cast<uint16_t>(team.run & ~kRunShown));
}

const char* TEAMSTAT_FmtDrought(std::span<char> out, const TEAMREC& team) {
  const int ticks = static_cast<int>(team.lastscore & ~kDroughtShown) - MATCHGLOBALS.gameclock;
  if (const int16_t minutes = static_cast<int16_t>(ticks / kTicksPerMinute))
    return TEXT_Format(out, "%2d:%02d", minutes, ticks % kTicksPerMinute / kTicksPerSecond);
  const int tenths = ticks / kTicksPerTenth;
  return TEXT_Format(out, "0:%02d.%1d", tenths / 10, tenths % 10);
}
