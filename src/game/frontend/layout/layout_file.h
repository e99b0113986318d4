// The syntax of layout files: "[section]" lines, each followed by "key=value" lines.
//
// Sections and keys are matched by prefix, and the first match wins: "SHAPE_file" also finds a line
// of "SHAPE_file_up". A section's name includes its brackets.
#pragma once

#include <span>
#include <string_view>

// 0 for a value that is missing or no number.
int LAYFILE_GetInt(std::string_view text, std::string_view section, std::string_view key);

// The value up to a tab, a semicolon or the line's end, without its double quotes. It is cut to fit
// and always terminated; a missing one is empty.
void LAYFILE_GetString(std::string_view text, std::string_view section, std::string_view key,
                       std::span<char> value);

// The lines of a section, its heading first, or nothing. Either call above may search just these.
std::string_view LAYFILE_FindSection(std::string_view text, std::string_view section);
