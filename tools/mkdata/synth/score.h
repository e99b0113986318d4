// Plays a piece of music from its score; data/README.md describes the notation.
#pragma once

#include <string>

#include "mkdata/synth/signal.h"

namespace mkdata {

// A piece that loops begins with the echoes of its own end. Any other fades out in its last beat.
Stereo PlayScore(const std::string& source);

}  // namespace mkdata
