// The people in the stands: many voices of the speech synthesiser, each with a pitch, a pace and a
// distance of its own, spread over the arena and its echo. data/sound/crowd.txt explains a line.
#pragma once

#include <map>
#include <string>

#include "mkdata/formats/sound_files.h"

namespace mkdata {

// The crowd's samples, by their indexes.
std::map<int, BankSample> PlayCrowd(const std::string& source);

}  // namespace mkdata
