// What the shot chart makes of a side's shots: which ones a choice of player, period and kind
// keeps, where each mark goes on the half-court picture, and the periods that a match offers.
// Plain arithmetic on the match's shot records; any thread.
#pragma once

#include <span>

#include "game/state/team_record.h"

// The court's centre in the chart's picture, and the basket's distance from it, in its pixels.
constexpr int kShotChartOriginX = 168;
constexpr int kShotChartOriginY = 145;
constexpr int kShotChartBasketX = 120;

// The kinds of shot that the chart can keep.
enum ShotKind : int { kAllShots, kInsideShots, kOutsideShots, kShotKinds };

// The periods that a filter names: the quarters and overtime as the shots record them, and three
// that span several.
enum ShotPeriod : int {
  kShotFirstQuarter = 0,
  kShotOvertime = 4,
  kShotWholeGame = 5,
  kShotFirstHalf = 6,
  kShotSecondHalf = 7,
};

struct ShotFilter {
  int player = -1;  // roster index, or -1 for the whole side
  int period = kShotWholeGame;
  int kind = kAllShots;
};

struct ShotChartPoint {
  int x, y;
};

// A three-point attempt just off the arc is drawn on it; corner shots move out by a twentieth.
// (a, b) is the shot in chart pixels from the court's centre.
ShotChartPoint SHOTCHART_SnapToArc(int a, int b);

// The centre of a shot's mark in the chart's picture. The first half's shots go to the left
// basket and the rest to the right one, as the sides change ends at half-time.
ShotChartPoint SHOTCHART_Place(const SHOTRECORD& shot);

bool SHOTCHART_Keeps(const SHOTRECORD& shot, const ShotFilter& filter);

// What the legend counts of the shots kept.
struct ShotTally {
  int made = 0, attempts = 0;
  // Made of attempts in per cent, to the nearest; 0 without attempts.
  int Percent() const;
};
ShotTally SHOTCHART_Count(std::span<const SHOTRECORD> shots, const ShotFilter& filter);

// The entries of the period chooser for a match that has reached `period` (the period recorded at
// its last change) with `overtimes` played: the text key of each and the ShotPeriod it keeps.
struct ShotPeriodEntry {
  const char* key;
  int period;
};
constexpr int kMaxShotPeriodEntries = 8;
int SHOTCHART_PeriodEntries(int period, int overtimes,
                            std::span<ShotPeriodEntry, kMaxShotPeriodEntries> entries);
