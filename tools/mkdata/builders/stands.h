// The stands round an indoor court and the people in them: the model that a match loads as the
// court record's ("staa.bin") with its pictures ("staa.fsh"); and the old hall's lower wooden
// stands ("HSTAD.bin") with the pictures of each decade that plays there ("70stad.fsh").
#pragma once

#include <string>
#include <vector>

#include "mkdata/formats/archive.h"

namespace mkdata {

// `eras` are the decades of the historic teams, as their file codes have them.
std::vector<ArchiveEntry> StandsFiles(const std::vector<std::string>& eras);

}  // namespace mkdata
