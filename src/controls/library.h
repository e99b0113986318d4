// What the renderers know of the started library.
#pragma once

#include <cstdint>
#include <span>

#include "controls/exports.h"

// Declared from the table that the program binds, so that a definition cannot differ from it.
#define CONTROLS_DECLARE(name, type) KOV_EXPORT type name;
CONTROLS_EXPORTS(CONTROLS_DECLARE)
#undef CONTROLS_DECLARE

namespace controls {

const CONTROLSSETTINGS& Settings();
HMODULE Module();

enum Archive { kLogoArchive, kPlayerArchive, kBackgroundArchive, kArchiveCount };

// Empty when the archive could not be mapped.
std::span<const uint8_t> ArchiveImage(Archive archive);

}  // namespace controls
