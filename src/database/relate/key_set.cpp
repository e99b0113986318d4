#include "database/relate/key_set.h"

#include <algorithm>
#include <iterator>

namespace {

std::string Padded(std::string_view prefix, int length, char filler) {
  std::string key(prefix);
  key.resize(length, filler);
  return key;
}

// The keys that at least `quorum` of the two sets hold.
KEYSET4 Combine(const KEYSET4& set, const KEYSET4& other, int quorum) {
  std::vector<std::string> bounds;
  std::ranges::set_union(set.bounds, other.bounds, std::back_inserter(bounds));
  KEYSET4 result;
  for (std::string& bound : bounds) {
    const bool inside = keyset4has(set, bound) + keyset4has(other, bound) >= quorum;
    if (inside != (result.bounds.size() % 2 == 1)) result.bounds.push_back(std::move(bound));
  }
  return result;
}

}  // namespace

KEYSET4 keyset4from(std::string_view prefix, int keyLength) {
  return {{Padded(prefix, keyLength, 0)}};
}

KEYSET4 keyset4behind(std::string_view prefix, int keyLength) {
  return {{Padded(prefix, keyLength + 1, '\xFF')}};
}

KEYSET4 keyset4beginning(std::string_view prefix, int keyLength) {
  return {{Padded(prefix, keyLength, 0), Padded(prefix, keyLength + 1, '\xFF')}};
}

KEYSET4 keyset4not(KEYSET4 set, int keyLength) {
  const std::string start(keyLength, 0);
  if (keyset4has(set, start)) {
    set.bounds.erase(set.bounds.begin());
  } else {
    set.bounds.insert(set.bounds.begin(), start);
  }
  return set;
}

KEYSET4 keyset4and(const KEYSET4& set, const KEYSET4& other) { return Combine(set, other, 2); }

KEYSET4 keyset4or(const KEYSET4& set, const KEYSET4& other) { return Combine(set, other, 1); }

bool keyset4has(const KEYSET4& set, std::string_view key) {
  return (std::upper_bound(set.bounds.begin(), set.bounds.end(), key) - set.bounds.begin()) % 2;
}
