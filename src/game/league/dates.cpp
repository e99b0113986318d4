#include "game/league/dates.h"

#include <cstring>

#include "database/database.h"
#include "game/base/format.h"
#include "vaun/core/diagnostics/error.h"

namespace {

// An empty or short text counts as a blank date.
const char* Whole(const char* date) {
  ASSERT(date);
  return date && std::strlen(date) >= kDbDateLength ? date : "        ";
}

}  // namespace

std::array<char, kDateSize> league::MakeDate(int year, int month, int day) {
  std::array<char, kDateSize> date;
  TEXT_Format(date, "%04d%02d%02d", year, month, day);
  return date;
}

int32_t se_sched_date_to_days(const char* date) { return date4toJulian(Whole(date)); }

char* se_sched_days_to_date(char* date, int32_t days) {
  ASSERT(date);
  if (!date) return nullptr;
  date4assign(date, days);
  date[kDbDateLength] = '\0';
  return date;
}

int se_sched_year(const char* date) { return c4textToInt(Whole(date), 4); }
int se_sched_month(const char* date) { return c4textToInt(Whole(date) + 4, 2); }
int se_sched_day(const char* date) { return c4textToInt(Whole(date) + 6, 2); }
int se_sched_weekday(const char* date) { return date4dayOfWeek(Whole(date)); }

int se_sched_weekday_ymd(int year, int month, int day) {
  return se_sched_weekday(league::MakeDate(year, month, day).data());
}

int se_sched_is_leap_year(int year) { return date4leapYear(league::MakeDate(year, 1, 1).data()); }

int se_sched_nth_weekday(int year, int month, int weekday, int n) {
  return (weekday - se_sched_weekday_ymd(year, month, 1) + 7) % 7 + 1 + 7 * (n - 1);
}
