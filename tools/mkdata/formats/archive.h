// Archives (.viv) and packed data, made by the game's own writers.
#pragma once

#include <string>
#include <vector>

#include "mkdata/bytes.h"

namespace mkdata {

Bytes Pack(const Bytes& plain);

struct ArchiveEntry {
  std::string name;
  Bytes bytes;
};

// Fails when two names differ in case only, since the game would never find the second.
Bytes Archive(const std::vector<ArchiveEntry>& entries);

}  // namespace mkdata
