// Short sounds made of notes of the synthesiser's instruments; data/sound/effects.txt explains a
// source's lines.
#pragma once

#include <map>
#include <string>

#include "mkdata/formats/sound_files.h"

namespace mkdata {

// The samples of a bank, by their indexes.
std::map<int, BankSample> PlayEffects(const std::string& source);

}  // namespace mkdata
