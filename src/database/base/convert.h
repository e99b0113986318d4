// Between text and numbers. Fixed-width text is neither expected nor written with a terminator.
#pragma once

#include <cstdint>

// Leading blanks, a sign, then digits up to the first character that does not belong.
int32_t c4textToInt(const char* text, int length);
double c4textToDouble(const char* text, int length);

// Toward zero, and to the nearest end of the range for a value outside it.
int32_t c4truncate(double value);

// Right-aligned; all "*" when the number does not fit. A negative width fills with zeros.
void c4longToText(int64_t value, char* buffer, int width);
// Right-aligned and rounded; all "*" and kDbErrOverflow when the number does not fit.
int c4doubleToText(double value, char* buffer, int width, int decimals);

// A currency value counts ten-thousandths, and compares as the integer that it is.
constexpr int kDbCurrencyDecimals = 4;
constexpr int kDbCurrencyTextSize = 22;
// False, leaving `value` alone, for more than four decimals or an amount out of range.
bool c4textToCurrency(const char* text, int length, int64_t* value);
// Terminated, in at most kDbCurrencyTextSize bytes; decimals are cut, not rounded.
void c4currencyToText(int64_t value, char* buffer, int decimals);
// Rounded to four decimals. False for an amount out of range.
bool c4doubleToCurrency(double amount, int64_t* value);

// Terminates `text` within `size` bytes and removes trailing blanks.
void c4trimBlanks(char* text, int size);
// A to Z only.
void c4upcase(char* text);
void c4downcase(char* text);
void c4complement(char* destination, const char* source, int n);

// Rewrites right-aligned numeric text so that its byte order is its numeric order.
void c4numericKeyText(char* text, int n);
// Copies `picture`, putting in place of each letter of `layout` the character of `source` under it.
void c4pictureEncode(char* result, const char* source, const char* picture, const char* layout);
