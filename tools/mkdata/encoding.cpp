#include "mkdata/encoding.h"

#include <bit>

namespace mkdata {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Only these 32 codes differ from Latin-1.
constexpr unsigned kFirstSpecial = 0x80;
constexpr std::u32string_view kSpecials{U"€\0‚ƒ„…†‡ˆ‰Š‹Œ\0Ž\0\0‘’“”•–—˜™š›œ\0žŸ", 32};

bool IsSpecial(char32_t code) { return code - kFirstSpecial < kSpecials.size(); }

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  for (size_t at = 0; at < text.size();) {
    const unsigned char lead = text[at++];
    const int length = std::countl_one(lead);
    char32_t character = lead & (0x7F >> length);
    int taken = 1;
    for (; taken < length && at < text.size() && (text[at] & 0xC0) == 0x80; ++taken)
      character = character << 6 | (text[at++] & 0x3F);
    characters += length == 1 || taken < length ? kReplacement : character;
  }
  return characters;
}

char32_t FromWindows1252(unsigned char code) {
  return IsSpecial(code) ? kSpecials[code - kFirstSpecial] : code;
}

std::optional<std::string> ToWindows1252(std::string_view utf8) {
  std::string text;
  for (char32_t character : DecodeUtf8(utf8)) {
    if (character <= 0xFF && !IsSpecial(character))
      text += static_cast<char>(character);
    else if (const size_t index = kSpecials.find(character); index != kSpecials.npos)
      text += static_cast<char>(kFirstSpecial + index);
    else
      return std::nullopt;
  }
  return text;
}

}  // namespace mkdata
