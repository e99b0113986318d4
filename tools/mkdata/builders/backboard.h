// The pictures of an arena's backboards ("<code>bbd.fsh").
#pragma once

#include <cstdint>

#include "mkdata/bytes.h"

namespace mkdata {

// "!PAL", whose five colours the game gives the basket's stand: pure blue (the padding) the home
// colour and half blue a darker one, and in an arena whose code begins "ll" the greys of the
// frame the trim colour; and "emap", the glare of the roof lights that slides over the glass.
Bytes BackboardShapes(uint32_t home, uint32_t trim);

}  // namespace mkdata
