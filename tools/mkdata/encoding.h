// Sources are UTF-8; the game's text is Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mkdata {

// Malformed bytes come out as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// The character that a byte of game text stands for, or 0 where the code page has a gap.
char32_t FromWindows1252(unsigned char code);

// Empty when a character has no place in the code page.
std::optional<std::string> ToWindows1252(std::string_view utf8);

}  // namespace mkdata
