#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace {

// Windows-1252 is Latin-1 but for these 32 codes from 0x80. The five unassigned ones map to
// themselves.
constexpr std::u16string_view kFrom0x80 = u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
static_assert(kFrom0x80.size() == 32);

// The upper half of code page 437, with the nearest plain sign for the line-drawing ones.
constexpr std::u16string_view kOemFrom0x80 =
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥Pƒáíóúñ"
    u"Ñªº¿_¬½¼¡«»___¦¦¦¦++¦¦++++++--+-+¦¦++--¦-+----++++++++_____"
    u"aßGpSsµtFTOd8fen=±==()÷˜°··vn²_\xA0";
static_assert(kOemFrom0x80.size() == 128);

char32_t ToUnicode(uint8_t code) { return code / 32 == 4 ? kFrom0x80[code - 0x80] : code; }

char FromUnicode(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  const auto found = std::ranges::find(kFrom0x80, code);
  return found == kFrom0x80.end() ? '?' : static_cast<char>(0x80 + (found - kFrom0x80.begin()));
}

char ToOem(char32_t code) {
  if (code < 0x80) return static_cast<char>(code);
  const auto found = std::ranges::find(kOemFrom0x80, code);
  return found == kOemFrom0x80.end() ? '?'
                                     : static_cast<char>(0x80 + (found - kOemFrom0x80.begin()));
}

}  // namespace

BOOL OemToCharA(const char* from, char* to) {
  for (; *from; ++from, ++to) *to = *from < 0x80 ? *from : FromUnicode(kOemFrom0x80[*from - 0x80]);
  *to = '\0';
  return TRUE;
}

int WideCharToMultiByte(UINT code_page, DWORD, const char16_t* from, int count, char* to, int size,
                        const char*, BOOL*) {
  if (count < 0) count = static_cast<int>(std::u16string_view(from).size()) + 1;
  if (size == 0) return count;
  std::transform(from, from + std::min(count, size), to,
                 code_page == CP_OEMCP ? ToOem : FromUnicode);
  return count <= size ? count : 0;
}

namespace platform {

std::string ToUtf8(std::string_view game_text) {
  std::string utf8;
  for (const char c : game_text) {
    const char32_t code = ToUnicode(c);
    if (code < 0x80) {
      utf8 += c;
      continue;
    }
    if (code < 0x800) {
      utf8 += static_cast<char>(0xC0 | code >> 6);
    } else {
      utf8 += static_cast<char>(0xE0 | code >> 12);
      utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  }
  return utf8;
}

std::string FromUtf8(std::string_view utf8) {
  std::string text;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t lead = utf8[i++];
    int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t code = following ? lead & 0x3F >> following : lead;
    for (; following && i < utf8.size() && (utf8[i] & 0xC0) == 0x80; --following)
      code = code << 6 | (utf8[i++] & 0x3F);
    const bool malformed = following > 0 || (lead >= 0x80 && (lead < 0xC0 || code < 0x80));
    text += malformed ? '?' : FromUnicode(code);
  }
  return text;
}

std::string ToUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ToUpper(c);
  return upper;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (const int difference = ToLower(a[i]) - ToLower(b[i])) return difference;
  return (a.size() > b.size()) - (a.size() < b.size());
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

size_t CopyText(std::span<char> to, std::string_view from) {
  if (to.empty()) return 0;
  const size_t length = std::min(from.size(), to.size() - 1);
  if (length > 0) std::memmove(to.data(), from.data(), length);
  to[length] = '\0';
  return length;
}

std::string_view FieldText(std::span<const char> field) {
  return {field.begin(), std::ranges::find(field, '\0')};
}

}  // namespace platform
