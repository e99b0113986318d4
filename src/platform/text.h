// Game text is Windows-1252: comparing it, copying it, and converting it at the host's edge.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"

// From code page 437; `from` and `to` may be the same.
BOOL OemToCharA(const char* from, char* to);

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;

// From UTF-16, with '?' for what has no code. A count of -1 includes the terminator. Answers the
// bytes written, or 0 when they do not fit.
int WideCharToMultiByte(UINT code_page, DWORD flags, const char16_t* from, int count, char* to,
                        int size, const char* fallback, BOOL* used_fallback);

namespace platform {

std::string ToUtf8(std::string_view game_text);
// What Windows-1252 lacks becomes '?'.
std::string FromUtf8(std::string_view utf8);

// These fold only the letters A to Z, as the C library does.
constexpr char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
std::string ToUpper(std::string_view text);
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Without the blanks, tabs and line ends at either end.
std::string_view Trim(std::string_view text);

// Copies as much as fits, always terminated; answers the length copied.
size_t CopyText(std::span<char> to, std::string_view from);
// The text of a fixed field, which may fill it without a terminator.
std::string_view FieldText(std::span<const char> field);

}  // namespace platform
