// Dates are eight characters CCYYMMDD without a terminator, blank when empty, and are computed as
// julian day numbers: 0 is the blank date and -1 an invalid one.
#pragma once

#include <cstdint>

struct ENV4;

constexpr int kDbDateLength = 8;
constexpr double kDbBlankDateKey = 1.0E100;  // sorts after every date

int32_t date4toJulian(const char* date);
double date4toDouble(const char* date);
void date4assign(char* date, int32_t julian);

// 1 (Sunday) to 7; 0 for an invalid date.
int date4dayOfWeek(const char* date);
int date4leapYear(const char* date);
// English; empty when the date has none.
const char* date4dayName(const char* date);
const char* date4monthName(const char* date);

// 1 to 366; -1 when there is no such date.
int date4dayOfYear(int year, int month, int day);
// The days before 1 January of `year`.
int32_t date4yearStart(int year);
// -1, with month and day 0, for a day beyond the year.
int date4splitDay(int year, int dayOfYear, int* month, int* day);

// Pictures are like "MM/DD/CCYY"; three or more M stand for the month's name. The result of
// `date4formatPicture` is as long as the picture, plus a terminator.
void date4formatPicture(const char* date, char* result, const char* picture);
void date4fromPicture(char* date, const char* text, const char* picture);

// Today, and the time of day as the eight characters hh:mm:ss.
void date4current(char* date);
void date4clock(char* time);

// The milliseconds since midnight of "HH:MM:SS", with ".mmm" or ":mmm" if `length` allows.
uint32_t date4timeToMilliseconds(const char* time, int length);

// The picture that expressions use, 19 characters at most.
const char* env4dateFormat(ENV4* env);
int env4dateFormatSet(ENV4* env, const char* picture);
