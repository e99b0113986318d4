// Damaged entries in the staged archives of a test's scratch drive.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// A shape file whose directory claims five shapes in the sixteen bytes of its header.
inline constexpr uint8_t kShapesOutsideTheirBytes[] = {'S', 'H', 'P', 'I', 16,  0,   0,   0,
                                                       5,   0,   0,   0,   'G', 'I', 'M', 'X'};

// Writes the archive at `archive` (a host name relative to the scratch folder) again, its entry
// `entry` packed from `bytes` and every other entry as it was.
void ReplaceArchiveEntry(std::string_view archive, std::string_view entry,
                         std::span<const uint8_t> bytes);
