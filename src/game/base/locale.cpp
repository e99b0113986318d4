#include "game/base/locale.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "database/database.h"
#include "game/base/language.h"
#include "game/base/text_table.h"
#include "platform/text.h"

namespace {

// The dates are numbered formats of month, day and year, in that order.
struct Conventions {
  char thousands;
  const char* clock;
  const char* day_month;
  const char* numeric_date;
  const char* month_day;
  const char* long_date;
  const char* short_picture;
  const char* long_picture;
};

constexpr Conventions kConventions[kLanguageCount] = {
    {',', "%d:%02d", "%1d/%2d", "%1d/%2d/%3d", "%1s %2d", "%1s %2d, %3d", "MM/DD", "MM/DD/CCYY"},
    {'.', "%d:%02d", "%2d.%1d", "%2d.%1d.%3d", "%2d. %1s", "%2d. %1s %3d", "DD.MM", "DD.MM.CCYY"},
    {' ', "%dh%02d", "%2d/%1d", "%2d/%1d/%3d", "%2d %1s", "%2d %1s %3d", "DD/MM", "DD/MM/CCYY"},
    {'.', "%d:%02d", "%2d/%1d", "%2d/%1d/%3d", "%2d %1s", "%2d %1s %3d", "DD/MM", "DD/MM/CCYY"},
    {'.', "%d:%02d", "%2d/%1d", "%2d/%1d/%3d", "%2d %1s", "%2d %1s, %3d", "DD/MM", "DD/MM/CCYY"},
};

constexpr const char* kMonthKeys[12] = {
    "GLOBALTXT_JANUARY",   "GLOBALTXT_FEBRUARY", "GLOBALTXT_MARCH",    "GLOBALTXT_APRIL",
    "GLOBALTXT_MAY",       "GLOBALTXT_JUNE",     "GLOBALTXT_JULY",     "GLOBALTXT_AUGUST",
    "GLOBALTXT_SEPTEMBER", "GLOBALTXT_OCTOBER",  "GLOBALTXT_NOVEMBER", "GLOBALTXT_DECEMBER"};

constexpr int kBlankYear = 98;
constexpr int kSharedSize = 256;

thread_local char shared_text[kSharedSize];

const Conventions& Local() { return kConventions[CurrentLanguage()]; }
bool IsEnglish() { return CurrentLanguage() == kEnglish; }

template <typename... Arguments>
char* Write(TextBuffer out, const char* format, const Arguments&... arguments) {
  return TEXT_Format(out.Or(shared_text), format, arguments...);
}

std::string Fixed(double value, int decimals) {
  char text[kSharedSize];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string LocalFixed(float value, int decimals) {
  std::string text = Fixed(value, decimals);
  if (IsEnglish()) return text;
  if (value == 0) return "0";
  if (const size_t point = text.find('.'); point != text.npos) text[point] = ',';
  return text;
}

const char* EnglishOrdinalSuffix(int number) {
  if (number % 100 / 10 == 1) return "th";
  switch (number % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

const char* OrdinalSuffix(int number) {
  switch (CurrentLanguage()) {
    case kEnglish: return EnglishOrdinalSuffix(number);
    case kGerman: return ".";
    case kFrench: return number == 1 ? "er" : "\xE8me";
    default: return "\xBA";
  }
}

const char* MonthName(int month) {
  return TEXT_Get(kMonthKeys[month >= 1 && month <= 12 ? month - 1 : 0]);
}

// A date of the tables, filled up with blanks where the text is short.
class DbDate {
 public:
  explicit DbDate(const char* date) : text_(date, strnlen(date, kDbDateLength)) {
    text_.resize(kDbDateLength, ' ');
  }

  int year() const { return Field(0, 4, kBlankYear); }
  int month() const { return Field(4, 2, 1); }
  int day() const { return Field(6, 2, 1); }

  std::string InPicture(const char* picture) const {
    char result[sizeof "MM/DD/CCYY"];
    date4formatPicture(text_.c_str(), result, picture);
    return result;
  }

 private:
  int Field(int offset, int length, int when_blank) const {
    const int value = c4textToInt(&text_[offset], length);
    return value ? value : when_blank;
  }

  std::string text_;
};

int Convert(int value, double factor) { return static_cast<int>(value * factor + 0.5); }

}  // namespace

char* LOCALE_FormatNumber(TextBuffer out, int number) {
  std::string text = std::to_string(number);
  const int first_digit = number < 0;
  for (int at = static_cast<int>(text.size()) - 3; at > first_digit; at -= 3)
    text.insert(at, 1, Local().thousands);
  return Write(out, "%s", text);
}

char* LOCALE_FormatFixed(TextBuffer out, float value, int decimals) {
  return Write(out, "%s", LocalFixed(value, decimals));
}

char* LOCALE_FormatAverage(TextBuffer out, int made, int attempts) {
  const double average = attempts ? static_cast<double>(made) / attempts : 0;
  if (!IsEnglish()) return LOCALE_FormatFixed(out, static_cast<float>(100 * average), 1);
  const std::string text = Fixed(average, 3);
  return Write(out, "%s", text.substr(text.starts_with('0') ? 1 : 0));
}

char* LOCALE_FormatOrdinal(TextBuffer out, int number) {
  return Write(out, "%d%s", number, OrdinalSuffix(number));
}

char* LOCALE_FormatHeight(TextBuffer out, int inches) {
  if (IsEnglish()) return Write(out, "%d' %d\"", inches / 12, inches % 12);
  const int centimetres = LOCALE_InchesToCm(inches);
  return Write(out, "%d,%02d m", centimetres / 100, centimetres % 100);
}

char* LOCALE_FormatShortHeight(TextBuffer out, int feet) {
  constexpr double kMetresPerFoot = 0.3048;
  if (IsEnglish()) return Write(out, "%d'", feet);
  return Write(out, "%s m", LocalFixed(static_cast<float>(feet * kMetresPerFoot), 1));
}

char* LOCALE_FormatWeight(TextBuffer out, int pounds) {
  return IsEnglish() ? Write(out, "%d lbs", pounds)
                     : Write(out, "%d kg", LOCALE_PoundsToKg(pounds));
}

char* LOCALE_FormatClock(TextBuffer out, int hour, int minute) {
  if (!IsEnglish()) return Write(out, Local().clock, hour, minute);
  return LOCALE_FormatClock12(out, hour % 12 ? hour % 12 : 12, minute, hour >= 12);
}

char* LOCALE_FormatClock12(TextBuffer out, int hour, int minute, bool pm) {
  if (IsEnglish()) return Write(out, "%d:%02d %s", hour, minute, pm ? "pm" : "am");
  return Write(out, Local().clock, (hour == 12 ? 0 : hour) + (pm ? 12 : 0), minute);
}

char* LOCALE_FormatDayMonth(TextBuffer out, int month, int day) {
  return LOCALE_Sprintf(out, Local().day_month, month, day);
}

char* LOCALE_FormatNumericDate(TextBuffer out, int month, int day, int year) {
  return LOCALE_Sprintf(out, Local().numeric_date, month, day, year);
}

char* LOCALE_FormatMonthDay(TextBuffer out, int month, int day) {
  return LOCALE_Sprintf(out, Local().month_day, MonthName(month), day);
}

char* LOCALE_FormatLongDate(TextBuffer out, int month, int day, int year) {
  return LOCALE_Sprintf(out, Local().long_date, MonthName(month), day, year);
}

char* LOCALE_FormatDbMonthDay(TextBuffer out, const char* date) {
  const DbDate parts(date);
  return LOCALE_FormatMonthDay(out, parts.month(), parts.day());
}

char* LOCALE_FormatDbDate(TextBuffer out, const char* date) {
  const DbDate parts(date);
  return LOCALE_FormatLongDate(out, parts.month(), parts.day(), parts.year());
}

char* LOCALE_FormatShortDatePicture(TextBuffer out, const char* date) {
  return Write(out, "%s", DbDate(date).InPicture(Local().short_picture));
}

char* LOCALE_FormatDatePicture(TextBuffer out, const char* date) {
  return Write(out, "%s", DbDate(date).InPicture(Local().long_picture));
}

int LOCALE_InchesToCm(int inches) { return Convert(inches, 2.54); }
int LOCALE_CmToInches(int centimetres) { return Convert(centimetres, 1 / 2.54); }
int LOCALE_KgToPounds(int kilograms) { return Convert(kilograms, 2.205); }
int LOCALE_PoundsToKg(int pounds) { return Convert(pounds, 1 / 2.205); }

char* LOCALE_SprintfList(TextBuffer out, const char* format,
                         std::span<const FormatArgument> arguments) {
  return TEXT_FormatNumbered(out.Or(shared_text), format, arguments);
}
