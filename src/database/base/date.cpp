#include "database/base/date.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "database/base/convert.h"
#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/base/utility.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

constexpr int32_t kDayBeforeYearOne = 1721425;
constexpr double kDaysPerYear = 365.2425;
constexpr char kLayout[] = "CCYYMMDD";
constexpr int kMonths = 12;

// Where each pair of digits stands in a date.
enum Place { kCentury = 0, kYear = 2, kMonth = 4, kDay = 6 };

constexpr const char* kMonthNames[] = {"",        "January",  "February", "March",  "April",
                                       "May",     "June",     "July",     "August", "September",
                                       "October", "November", "December"};
constexpr const char* kDayNames[] = {"",          "Sunday",   "Monday", "Tuesday",
                                     "Wednesday", "Thursday", "Friday", "Saturday"};

int Year(const char* date) { return c4textToInt(date + kCentury, 4); }

int Month(const char* date) { return c4textToInt(date + kMonth, 2); }

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Month 13 gives the length of the year.
int DaysBeforeMonth(int year, int month) {
  static constexpr int kDays[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  return kDays[month - 1] + (month > 2 && IsLeap(year));
}

void WriteDate(char* date, int year, int month, int day) {
  c4longToText(year, date + kCentury, -4);
  c4longToText(month, date + kMonth, -2);
  c4longToText(day, date + kDay, -2);
}

// The month whose name begins like `text`; 0 for none.
int MonthByName(std::string_view text) {
  text = text.substr(0, 3);
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  for (int month = 1; month <= kMonths && !text.empty(); ++month) {
    if (platform::StartsWithNoCase(kMonthNames[month], text)) return month;
  }
  return 0;
}

// Copies the first two characters of `text` that stand under the picture's letter for `place`.
void ReadPair(char* date, Place place, std::string_view text, std::string_view picture) {
  int count = 0;
  for (size_t i = 0; i < picture.size() && count < 2; ++i) {
    if (picture[i] == kLayout[place]) date[place + count++] = i < text.size() ? text[i] : ' ';
  }
}

}  // namespace

int date4dayOfYear(int year, int month, int day) {
  if (year < 0 || month < 1 || month > kMonths || day < 1) return -1;
  const int before = DaysBeforeMonth(year, month);
  return day <= DaysBeforeMonth(year, month + 1) - before ? before + day : -1;
}

int32_t date4yearStart(int year) {
  const int64_t years = int64_t{year} - 1;
  return static_cast<int32_t>(years * 365 + years / 4 - years / 100 + years / 400);
}

int date4splitDay(int year, int dayOfYear, int* month, int* day) {
  for (*month = 1; *month <= kMonths; ++*month) {
    *day = dayOfYear - DaysBeforeMonth(year, *month);
    if (dayOfYear <= DaysBeforeMonth(year, *month + 1)) return 0;
  }
  *month = 0;
  *day = 0;
  return -1;
}

int32_t date4toJulian(const char* date) {
  bool blank = true;
  for (int i = 0; i < kDbDateLength; ++i) {
    if (date[i] == ' ') continue;
    if (date[i] < '0' || date[i] > '9') return -1;
    blank = false;
  }
  if (blank) return 0;
  const int year = Year(date);
  const int day = date4dayOfYear(year, Month(date), c4textToInt(date + kDay, 2));
  return day < 0 ? -1 : kDayBeforeYearOne + date4yearStart(year) + day;
}

double date4toDouble(const char* date) {
  const int32_t julian = date4toJulian(date);
  return julian == 0 ? kDbBlankDateKey : julian;
}

void date4assign(char* date, int32_t julian) {
  if (julian <= 0) {
    std::fill_n(date, kDbDateLength, ' ');
    return;
  }
  const int32_t days = julian - kDayBeforeYearOne;
  int year = static_cast<int>(days / kDaysPerYear) + 2;  // never too early
  while (date4yearStart(year) >= days) --year;
  int month;
  int day;
  date4splitDay(year, days - date4yearStart(year), &month, &day);
  WriteDate(date, year, month, day);
}

int date4dayOfWeek(const char* date) {
  const int32_t julian = date4toJulian(date);
  return julian < 0 ? 0 : (julian + 1) % 7 + 1;
}

int date4leapYear(const char* date) { return IsLeap(Year(date)); }

const char* date4dayName(const char* date) { return kDayNames[date4dayOfWeek(date)]; }

const char* date4monthName(const char* date) {
  const int month = Month(date);
  return kMonthNames[month >= 1 && month <= kMonths ? month : 0];
}

void date4formatPicture(const char* date, char* result, const char* picture) {
  const std::string upper = platform::ToUpper(picture);
  c4pictureEncode(result, date, upper.c_str(), kLayout);

  const size_t start = std::min(upper.find('M'), upper.size());
  const size_t run = std::min(upper.find_first_not_of('M', start), upper.size()) - start;
  if (run > 2) {
    const bool blank = date[kMonth] == ' ' && date[kMonth + 1] == ' ';
    const std::string_view name = kMonthNames[blank ? 0 : std::clamp(Month(date), 1, kMonths)];
    std::fill_n(result + start, run, ' ');
    name.copy(result + start, run);
  }
  OemToCharA(result, result);
}

void date4fromPicture(char* date, const char* text, const char* picture) {
  const std::string upper = platform::ToUpper(picture);
  const std::string_view given(text, strnlen(text, upper.size()));
  std::fill_n(date, kDbDateLength, ' ');
  for (Place place : {kCentury, kYear, kMonth, kDay}) ReadPair(date, place, given, upper);
  // A blank text is the blank date, whatever the picture.
  if (std::count(date, date + kDbDateLength, ' ') == kDbDateLength) return;

  char defaults[] = "CC010101";
  char today[kDbDateLength];
  date4current(today);
  std::copy_n(today + kCentury, 2, defaults + kCentury);
  for (Place place : {kCentury, kYear, kMonth, kDay}) {
    if (upper.find(kLayout[place]) == upper.npos) std::copy_n(defaults + place, 2, date + place);
  }
  if (std::ranges::count(upper, 'M') > 2) {
    const int month = MonthByName(given.substr(std::min(upper.find('M'), given.size())));
    if (month != 0) c4longToText(month, date + kMonth, -2);
  }
  std::replace(date, date + kDbDateLength, ' ', '0');
}

void date4current(char* date) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  WriteDate(date, now.wYear, now.wMonth, now.wDay);
}

void date4clock(char* time) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  c4longToText(now.wHour * 1000000 + now.wMinute * 1000 + now.wSecond, time, -8);
  time[2] = ':';
  time[5] = ':';
}

uint32_t date4timeToMilliseconds(const char* time, int length) {
  const auto part = [&](int at, int width) -> uint32_t {
    return at < length ? c4textToInt(time + at, std::min(width, length - at)) : 0;
  };
  return ((part(0, 2) * 60 + part(3, 2)) * 60 + part(6, 2)) * 1000 + part(9, 3);
}

const char* env4dateFormat(ENV4* env) {
  if (!env) error4report(nullptr, kDbErrNull, "env4dateFormat");
  return env->datePicture;
}

int env4dateFormatSet(ENV4* env, const char* picture) {
  if (!env || !picture) return error4report(env, kDbErrNull, "env4dateFormatSet");
  if (std::strlen(picture) >= sizeof env->datePicture) {
    return error4report(env, kDbErrParameter, "env4dateFormatSet");
  }
  u4ncpy(env->datePicture, picture, sizeof env->datePicture);
  return 0;
}
