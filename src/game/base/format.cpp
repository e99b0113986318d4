#include "game/base/format.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/text.h"

namespace {

// Keeps a wild width or precision from costing time or memory.
constexpr int kMaxFieldSize = 255;

struct Conversion {
  std::string flags;
  int width = 0;
  int precision = -1;  // none
  char letter = 0;
};

bool StartsWithOneOf(std::string_view text, std::string_view characters) {
  return !text.empty() && characters.find(text[0]) != characters.npos;
}

char TakeCharacter(std::string_view& text) {
  if (text.empty()) return 0;
  const char first = text[0];
  text.remove_prefix(1);
  return first;
}

int TakeFieldSize(std::string_view& text) {
  int size = 0;
  while (StartsWithOneOf(text, "0123456789"))
    size = std::min(size * 10 + TakeCharacter(text) - '0', kMaxFieldSize);
  return size;
}

// Reads what follows a '%'. Lengths are skipped, as the argument knows its own.
Conversion TakeConversion(std::string_view& text) {
  Conversion conversion;
  while (StartsWithOneOf(text, "-+ #0")) conversion.flags += TakeCharacter(text);
  conversion.width = TakeFieldSize(text);
  if (text.starts_with('.')) {
    text.remove_prefix(1);
    conversion.precision = TakeFieldSize(text);
  }
  while (StartsWithOneOf(text, "hl")) text.remove_prefix(1);
  conversion.letter = TakeCharacter(text);
  return conversion;
}

std::optional<FormatArgument::Kind> KindPrintedBy(char letter) {
  const std::string_view text(&letter, 1);
  if (StartsWithOneOf(text, "diuxXoc")) return FormatArgument::kInteger;
  if (StartsWithOneOf(text, "feEgG")) return FormatArgument::kReal;
  if (letter == 's') return FormatArgument::kText;
  return {};
}

std::string Pad(const Conversion& conversion, std::string_view text) {
  const std::string padding(std::max<ptrdiff_t>(conversion.width - std::ssize(text), 0), ' ');
  const bool left = conversion.flags.find('-') != std::string::npos;
  return left ? std::string(text) + padding : padding + std::string(text);
}

template <typename Number>
std::string PrintNumber(const Conversion& conversion, const char* length, Number number) {
  const std::string format = '%' + conversion.flags + "*.*" + length + conversion.letter;
  char text[3 * kMaxFieldSize];
  std::snprintf(text, sizeof text, format.c_str(), conversion.width, conversion.precision, number);
  return text;
}

std::string PrintInteger(const Conversion& conversion, long long number) {
  if (conversion.letter == 'c') return Pad(conversion, std::string(1, static_cast<char>(number)));
  // Unsigned conversions see a negative int as printf does: in 32 bits.
  const bool is_signed = conversion.letter == 'd' || conversion.letter == 'i';
  if (!is_signed && number == static_cast<int32_t>(number)) number = static_cast<uint32_t>(number);
  return PrintNumber(conversion, "ll", number);
}

// Nothing when the argument is missing or is not what the conversion prints.
std::optional<std::string> Print(const Conversion& conversion,
                                 std::span<const FormatArgument> arguments, size_t index) {
  if (index >= arguments.size()) return {};
  const FormatArgument& argument = arguments[index];
  if (KindPrintedBy(conversion.letter) != argument.kind) return {};
  if (argument.kind == FormatArgument::kInteger) return PrintInteger(conversion, argument.integer);
  if (argument.kind == FormatArgument::kReal) return PrintNumber(conversion, "", argument.real);
  return Pad(conversion, argument.text.substr(0, static_cast<size_t>(conversion.precision)));
}

// Copies the format, and for each '%' but a doubled one what `expand` makes of the text behind it.
// That takes what it uses, and answers nothing to have it copied as it stands.
template <typename Expand>
std::string Substitute(std::string_view format, Expand expand) {
  std::string result;
  while (!format.empty()) {
    const std::string_view before = format;
    if (TakeCharacter(format) != '%') {
      result += before[0];
    } else if (format.starts_with('%')) {
      result += TakeCharacter(format);
    } else if (const std::optional<std::string> text = expand(format)) {
      result += *text;
    } else {
      result += before.substr(0, before.size() - format.size());
    }
  }
  return result;
}

bool StartsWithPlaceholder(std::string_view text) {
  return StartsWithOneOf(text, "123456789") && StartsWithOneOf(text.substr(1), "cds");
}

unsigned NumberBit(char digit) { return 1u << (digit - '1'); }

}  // namespace

char* TEXT_FormatList(std::span<char> out, const char* format,
                      std::span<const FormatArgument> arguments) {
  size_t next = 0;
  const auto expand = [&](std::string_view& rest) -> std::optional<std::string> {
    const Conversion conversion = TakeConversion(rest);
    if (!KindPrintedBy(conversion.letter)) return {};
    return Print(conversion, arguments, next++);
  };
  platform::CopyText(out, Substitute(format, expand));
  return out.data();
}

char* TEXT_FormatNumbered(std::span<char> out, const char* format,
                          std::span<const FormatArgument> arguments) {
  unsigned numbers_used = 0;
  Substitute(format, [&](std::string_view rest) {
    if (StartsWithPlaceholder(rest)) numbers_used |= NumberBit(rest[0]);
    return std::nullopt;
  });

  const auto expand = [&](std::string_view& rest) -> std::optional<std::string> {
    if (!StartsWithPlaceholder(rest)) return "";
    const int index = std::popcount(numbers_used & (NumberBit(TakeCharacter(rest)) - 1));
    return Print({.letter = TakeCharacter(rest)}, arguments, index);
  };
  platform::CopyText(out, Substitute(format, expand));
  return out.data();
}
