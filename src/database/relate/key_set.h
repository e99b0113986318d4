// A set of keys of one length, as ranges in their byte order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The keys from each even bound up to the next bound, or to the end if it is the last. Bounds
// ascend. Each is a whole key, or for the place just behind one, that key and one more byte.
struct KEYSET4 {
  std::vector<std::string> bounds;
};

// The keys from the first one that begins with `prefix`, and the keys behind the last such one.
KEYSET4 keyset4from(std::string_view prefix, int keyLength);
KEYSET4 keyset4behind(std::string_view prefix, int keyLength);
KEYSET4 keyset4beginning(std::string_view prefix, int keyLength);

KEYSET4 keyset4not(KEYSET4 set, int keyLength);
KEYSET4 keyset4and(const KEYSET4& set, const KEYSET4& other);
KEYSET4 keyset4or(const KEYSET4& set, const KEYSET4& other);
bool keyset4has(const KEYSET4& set, std::string_view key);
