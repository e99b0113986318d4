// The report card: grades for a team of the league on how it has done since 1999, in the regular
// season, in the playoffs, in championships, in championships won in a row, and in the draft.
#pragma once

#include <cstdint>
#include <span>

enum ReportRowIndex {
  kSeasonRow,
  kPlayoffRow,
  kChampionshipsRow,
  kConsecutiveRow,
  kDraftRow,
  kOverallRow,
  kReportRows,
};

constexpr int kBestGrade = 10;

struct ReportRow {
  int16_t first, second;  // wins and games; or a count
  char text[4];           // the grade as the language writes it
  int16_t grade;          // 1 to 10
};

struct ReportCard {
  ReportRow rows[kReportRows];
};

void REPORTCARD_Enter();

// Under FELOCK. Leaves the team-career table on the team, the players on those of the season.
void REPORTCARD_Compute(int16_t team_number, ReportCard* report);

int REPORTCARD_RecordGrade(int per_mille);
int REPORTCARD_ChampionshipsGrade(int count);
int REPORTCARD_ConsecutiveGrade(int count);
int REPORTCARD_DraftGrade(int count);
// The mean of the middle three of the five factors' grades, rounded.
int REPORTCARD_OverallGrade(std::span<const int16_t, kOverallRow> grades);
const char* REPORTCARD_GradeText(int grade);
