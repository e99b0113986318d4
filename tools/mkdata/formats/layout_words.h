// The vocabulary of layout sources: the kinds of object, and what a line may say about each.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace mkdata {

struct StyleWord {
  std::string_view name;
  uint32_t bits;
};

enum class Value { kTextKey, kFont, kColour, kNumber, kThumbText, kShape };

// A "name=value" of a source line, and the key that it becomes.
struct Setting {
  std::string_view name;
  Value value;
  std::string_view key;         // of a shape, the suffix of its three keys
  std::string_view usual = "";  // stands in when the line is silent
  uint32_t bits = 0;            // the style that naming it implies
};

struct ObjectKind {
  std::string_view name;
  int type;
  std::vector<StyleWord> words;
  std::vector<Setting> settings;
  uint32_t one_of = 0;  // the object would not show without one of these style bits
};

const ObjectKind& FrameKind();
const std::vector<ObjectKind>& ObjectKinds();

// The layout files' name for a font word, or nothing.
std::string_view LayoutFont(std::string_view word);

}  // namespace mkdata
