// The league's dates: text CCYYMMDD, or julian day numbers.
#pragma once

#include <array>
#include <cstdint>

#include "game/state/statistics.h"

enum Weekday { kSunday = 1, kMonday, kTuesday, kWednesday, kThursday, kFriday, kSaturday };

int32_t se_sched_date_to_days(const char* date);
// Writes kDateSize characters, and returns `date`.
char* se_sched_days_to_date(char* date, int32_t days);

int se_sched_year(const char* date);
int se_sched_month(const char* date);
int se_sched_day(const char* date);

// A Weekday, or 0 for a date that is none.
int se_sched_weekday(const char* date);
int se_sched_weekday_ymd(int year, int month, int day);
int se_sched_is_leap_year(int year);
// The day of the month's n-th such weekday, from 1. It may lie past the month's end.
int se_sched_nth_weekday(int year, int month, int weekday, int n);

namespace league {
std::array<char, kDateSize> MakeDate(int year, int month, int day);
}
