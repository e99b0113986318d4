// The scoreboard that hangs over centre court, its pictures and fonts, and the digit glyphs and
// bonus lamps that it and the baskets' shot clocks print with.
#pragma once

#include <vector>

#include "mkdata/formats/archive.h"
#include "mkdata/formats/shape_file.h"

namespace mkdata {

// "scorbord.bin", "scorbord.fsh" and the four ".ffn" fonts of the common archive.
std::vector<ArchiveEntry> ScoreboardFiles();

// Each team's "<code>cmn.fsh", whose "slog" is the crest that the board shows for its side.
std::vector<ArchiveEntry> BoardCrestFiles();

// Adds the glyphs "med0" to "med9", "med:", "med." and "med-" and the lamps "bpen" and "gpen".
void AddScoreboardGlyphs(ShapeFile& common);

}  // namespace mkdata
