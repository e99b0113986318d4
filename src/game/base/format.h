// The formatter for formats that come from a text table, and so cannot be trusted as printf trusts.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

// A value that knows its kind.
struct FormatArgument {
  enum Kind { kInteger, kReal, kText };

  template <typename Integer>
  requires std::integral<Integer> || std::is_enum_v<Integer> FormatArgument(Integer value)
      : kind(kInteger), integer(static_cast<int64_t>(value)) {}
  FormatArgument(double value) : kind(kReal), real(value) {}
  FormatArgument(const char* value) : kind(kText), text(value ? value : "") {}
  template <std::convertible_to<std::string_view> Text>
  requires std::is_class_v<Text> FormatArgument(const Text& value) : kind(kText), text(value) {}

  Kind kind;
  int64_t integer = 0;
  double real = 0;
  std::string_view text;
};

char* TEXT_FormatList(std::span<char> out, const char* format,
                      std::span<const FormatArgument> arguments);

// snprintf for %d %i %u %x %X %o %c %f %e %g %s and %%, with flags, width and precision. A
// conversion whose argument is missing or of another kind is copied as it stands. The text is cut
// to fit, and `out` may be among the arguments. Returns `out`.
//   TEXT_Format(caption, TEXT_Get("TXT_QUARTER"), quarter);
template <typename... Arguments>
char* TEXT_Format(std::span<char> out, const char* format, const Arguments&... arguments) {
  const std::initializer_list<FormatArgument> list = {FormatArgument(arguments)...};
  return TEXT_FormatList(out, format, list);
}

// The same for placeholders that carry their argument's number: see LOCALE_Sprintf.
char* TEXT_FormatNumbered(std::span<char> out, const char* format,
                          std::span<const FormatArgument> arguments);
