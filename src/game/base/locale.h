// Numbers, measures, times and dates as the player's language writes them. Each call returns its
// buffer. English keeps feet and pounds; the others are metric.
#pragma once

#include "game/base/format.h"
#include "game/base/text_buffer.h"

char* LOCALE_FormatNumber(TextBuffer out, int number);  // in groups of three digits
char* LOCALE_FormatFixed(TextBuffer out, float value, int decimals);
char* LOCALE_FormatAverage(TextBuffer out, int made, int attempts);  // .500, or 50,0
char* LOCALE_FormatOrdinal(TextBuffer out, int number);

char* LOCALE_FormatHeight(TextBuffer out, int inches);
char* LOCALE_FormatShortHeight(TextBuffer out, int feet);
char* LOCALE_FormatWeight(TextBuffer out, int pounds);

char* LOCALE_FormatClock(TextBuffer out, int hour, int minute);             // hour 0 to 23
char* LOCALE_FormatClock12(TextBuffer out, int hour, int minute, bool pm);  // hour 1 to 12

// In figures.
char* LOCALE_FormatDayMonth(TextBuffer out, int month, int day);
char* LOCALE_FormatNumericDate(TextBuffer out, int month, int day, int year);
// With the month's name; one that does not exist is January.
char* LOCALE_FormatMonthDay(TextBuffer out, int month, int day);
char* LOCALE_FormatLongDate(TextBuffer out, int month, int day, int year);

// Of a date in the tables' form, CCYYMMDD: the first two with the month's name, the others padded.
char* LOCALE_FormatDbMonthDay(TextBuffer out, const char* date);
char* LOCALE_FormatDbDate(TextBuffer out, const char* date);
char* LOCALE_FormatShortDatePicture(TextBuffer out, const char* date);
char* LOCALE_FormatDatePicture(TextBuffer out, const char* date);

// Rounded.
int LOCALE_InchesToCm(int inches);
int LOCALE_CmToInches(int centimetres);
int LOCALE_KgToPounds(int kilograms);
int LOCALE_PoundsToKg(int pounds);

char* LOCALE_SprintfList(TextBuffer out, const char* format,
                         std::span<const FormatArgument> arguments);

// Formats "%1s", "%2d" and "%3c", so that a translation may reorder its values. The numbers in use
// take the arguments in ascending order. Checked and bounded, as TEXT_Format is.
template <typename... Arguments>
char* LOCALE_Sprintf(TextBuffer out, const char* format, const Arguments&... arguments) {
  const std::initializer_list<FormatArgument> list = {FormatArgument(arguments)...};
  return LOCALE_SprintfList(out, format, list);
}
