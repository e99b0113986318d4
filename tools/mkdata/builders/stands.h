// The stands round an indoor court and the people in them: the model that a match loads as the
// court record's ("staa.bin") with its pictures ("staa.fsh").
#pragma once

#include <vector>

#include "mkdata/formats/archive.h"

namespace mkdata {

std::vector<ArchiveEntry> StandsFiles();

}  // namespace mkdata
