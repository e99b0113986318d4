#include "database/base/convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "database/base/codes.h"
#include "platform/text.h"

namespace {

constexpr int kLongestInteger = 127;
constexpr int kLongestDouble = 49;
constexpr int kMostDecimals = 15;
constexpr int kCurrencyScale = 10000;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

uint64_t Magnitude(int64_t value) { return value < 0 ? -static_cast<uint64_t>(value) : value; }

// Number text without its leading blanks and its sign.
struct SignedText {
  std::string_view digits;
  bool negative = false;

  SignedText(const char* text, int length) : digits(text, strnlen(text, std::max(length, 0))) {
    digits.remove_prefix(std::min(digits.find_first_not_of(' '), digits.size()));
    negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
  }

  // Consumes the digits at the front.
  std::string_view TakeDigits() {
    const size_t count = std::find_if_not(digits.begin(), digits.end(), IsDigit) - digits.begin();
    const std::string_view taken = digits.substr(0, count);
    digits.remove_prefix(count);
    return taken;
  }
};

// False, and all "*", when the number does not fit.
bool AlignRight(std::string_view digits, bool negative, char fill, char* buffer, int width) {
  const int room = width - static_cast<int>(digits.size());
  if (room < (negative ? 1 : 0) || (negative && fill != ' ')) {
    std::fill_n(buffer, width, '*');
    return false;
  }
  std::fill_n(buffer, room, fill);
  if (negative) buffer[room - 1] = '-';
  std::copy(digits.begin(), digits.end(), buffer + room);
  return true;
}

// A table shows 2.5 as 3, where the library would round a tie to the even digit. The only ties that
// a double can hold at d decimals are the odd multiples of 2 to the power -(d + 1).
double BreakTieUpwards(double magnitude, int decimals) {
  const bool tie = std::fmod(std::ldexp(magnitude, decimals + 1), 2.0) == 1.0;
  return tie ? std::nextafter(magnitude, INFINITY) : magnitude;
}

}  // namespace

int32_t c4textToInt(const char* text, int length) {
  SignedText number(text, std::min(length, kLongestInteger));
  const int64_t limit = int64_t{INT32_MAX} + number.negative;
  int64_t value = 0;
  for (char digit : number.TakeDigits()) value = std::min(value * 10 + (digit - '0'), limit);
  return static_cast<int32_t>(number.negative ? -value : value);
}

double c4textToDouble(const char* text, int length) {
  const SignedText number(text, std::min(length, kLongestDouble));
  const std::string_view digits = number.digits;
  if (digits.empty() || !(IsDigit(digits[0]) || digits[0] == '.')) return 0;
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return number.negative && value != 0 ? -value : value;
}

int32_t c4truncate(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp<double>(value, INT32_MIN, INT32_MAX));
}

void c4longToText(int64_t value, char* buffer, int width) {
  char digits[20];
  const char* end = std::to_chars(digits, std::end(digits), Magnitude(value)).ptr;
  AlignRight({digits, end}, value < 0, width < 0 ? '0' : ' ', buffer, std::abs(width));
}

int c4doubleToText(double value, char* buffer, int width, int decimals) {
  if (width <= 0) return kDbErrOverflow;
  if (!std::isfinite(value)) {
    std::fill_n(buffer, width, '*');
    return kDbErrOverflow;
  }
  decimals = std::clamp(decimals, 0, std::min(kMostDecimals, width - 1));

  char text[330];  // the largest double, with every decimal
  const double magnitude = BreakTieUpwards(std::fabs(value), decimals);
  const auto end =
      std::to_chars(text, std::end(text), magnitude, std::chars_format::fixed, decimals);
  std::string_view digits(text, end.ptr);
  const bool negative = value < 0 && digits.find_first_not_of("0.") != digits.npos;
  if (decimals == width - 1 && digits.starts_with("0.")) digits.remove_prefix(1);
  return AlignRight(digits, negative, ' ', buffer, width) ? 0 : kDbErrOverflow;
}

bool c4textToCurrency(const char* text, int length, int64_t* value) {
  SignedText number(text, length);
  const std::string_view whole = number.TakeDigits();
  std::string_view fraction;
  if (number.digits.starts_with('.')) {
    number.digits.remove_prefix(1);
    fraction = number.TakeDigits();
  }
  if (fraction.size() > kDbCurrencyDecimals) return false;

  int64_t scaled = 0;
  for (std::string_view digits :
       {whole, fraction, std::string_view("0000").substr(fraction.size())}) {
    for (char digit : digits) {
      if (__builtin_mul_overflow(scaled, 10, &scaled) ||
          __builtin_add_overflow(scaled, number.negative ? '0' - digit : digit - '0', &scaled)) {
        return false;
      }
    }
  }
  *value = scaled;
  return true;
}

void c4currencyToText(int64_t value, char* buffer, int decimals) {
  const unsigned long long magnitude = Magnitude(value);
  const int length =
      std::snprintf(buffer, kDbCurrencyTextSize, "%s%llu.%04llu", value < 0 ? "-" : "",
                    magnitude / kCurrencyScale, magnitude % kCurrencyScale);
  const int point = length - kDbCurrencyDecimals - 1;
  buffer[decimals > 0 ? point + 1 + std::min(decimals, kDbCurrencyDecimals) : point] = '\0';
}

bool c4doubleToCurrency(double amount, int64_t* value) {
  char text[kDbCurrencyTextSize];
  return c4doubleToText(amount, text, sizeof text, kDbCurrencyDecimals) == 0 &&
         c4textToCurrency(text, sizeof text, value);
}

void c4trimBlanks(char* text, int size) {
  if (size <= 0) return;
  size_t length = strnlen(text, size - 1);
  while (length > 0 && text[length - 1] == ' ') --length;
  text[length] = '\0';
}

void c4upcase(char* text) {
  for (; *text; ++text) *text = platform::ToUpper(*text);
}

void c4downcase(char* text) {
  for (; *text; ++text) *text = platform::ToLower(*text);
}

void c4complement(char* destination, const char* source, int n) {
  for (int i = 0; i < n; ++i) destination[i] = static_cast<char>(~source[i]);
}

void c4numericKeyText(char* text, int n) {
  bool negative = false;
  for (int i = 0; i < n && (text[i] == ' ' || text[i] == '-'); ++i) {
    negative |= text[i] == '-';
    text[i] = '0';
  }
  if (!negative) return;
  // Mirrored about the point, the digits come out in reverse order and below "0".
  for (int i = 0; i < n; ++i) text[i] = static_cast<char>(2 * '.' - text[i]);
}

void c4pictureEncode(char* result, const char* source, const char* picture, const char* layout) {
  std::strcpy(result, picture);
  const char* place = nullptr;
  for (int i = 0; layout[i]; ++i) {
    if (i == 0 || layout[i] != layout[i - 1]) place = std::strchr(picture, layout[i]);
    if (place && *place == layout[i]) result[place++ - picture] = source[i];
  }
}
