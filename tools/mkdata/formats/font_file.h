// The game's bitmap fonts: every character of Windows-1252 in sixteen levels of grey.
#pragma once

#include "mkdata/bytes.h"
#include "mkdata/source.h"

namespace mkdata {

// Both take a "font" row of the theme.
Bytes FontDescription(const Row& font);
Bytes KerningTable(const Row& font);

}  // namespace mkdata
