// From scan codes to key codes, and back.

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>

#include "vaun/input/keyboard.h"
#include "vaun/input/scan_codes.h"

namespace {

using namespace std::string_view_literals;

enum Table { kPlain, kShift, kCaps, kControl, kAlt, kTableCount };
constexpr int kTableSize = 91;

// Keys with consecutive scan codes, and their bytes in each table. A byte from 0x80 up stands for
// an extended code.
struct Run {
  int first;
  std::string_view bytes[kTableCount];
};

constexpr Run Same(int first, std::string_view bytes) {
  return {first, {bytes, bytes, bytes, bytes, bytes}};
}

constexpr Run kRuns[] = {
    Same(0x01, "\x1B"),
    {0x02,
     {"1234567890-=", "!@#$%^&*()_+", "1234567890-=", "!\0#$%\x1E&*()\x1F\xB3"sv, "!@#$%^&*()_+"}},
    {0x0E, {"\b\t", "\b\x8F", "\b\x8F", "\x7F\t", "\b\x8F"}},
    {0x10,
     {"qwertyuiop[]", "QWERTYUIOP{}", "QWERTYUIOP[]",
      "\x11\x17\x05\x12\x14\x19\x15\x09\x0F\x10\x1B\x1D",
      "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99{}"}},
    Same(0x1C, "\r"),
    {0x1E,
     {"asdfghjkl;'`", "ASDFGHJKL:\"~", "ASDFGHJKL;'`", "\x01\x13\x04\x06\x07\x08\x0A\x0B\x0C;,`",
      "\x9E\x9F\xA0\xA1\xA2\xA3\xA4\xA5\xA6:\"~"}},
    {0x2B,
     {"\\zxcvbnm,./", "|ZXCVBNM<>?", "\\ZXCVBNM,./", "\x1C\x1A\x18\x03\x16\x02\x0E\xB2<>?",
      "|\xAC\xAD\xAE\xAF\xB0\xB1\xB2<>?"}},
    {0x37, {"*", "", "", "", ""}},
    Same(kScanSpace, " "),
    {kScanF1,
     {"\xBB\xBC\xBD\xBE\xBF\xC0\xC1\xC2\xC3\xC4", "\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD",
      "\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD", "\xDE\xDF\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7",
      "\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF\x80\x81"}},
    Same(0x47, "\xC7\xC8\xC9-\xCB\xCC\xCD+\xCF\xD0\xD1\xD2\xD3"),
    {kScanF11, {"\x87\x88", "\x89\x8A", "\x89\x8A", "\x8B\x8C", "\x8D\x8E"}},
};

// The five tables, one after the other.
constexpr auto kTables = [] {
  std::array<uint8_t, kTableCount* kTableSize> tables = {};
  for (const Run& run : kRuns)
    for (int table = 0; table < kTableCount; ++table)
      std::ranges::copy(run.bytes[table], &tables[table * kTableSize + run.first]);
  return tables;
}();

std::atomic<int> caps = 0;

Table CurrentTable() {
  const uint8_t* keys = static_cast<const KEYSTATE*>(KEY_getstate(KEY_STATE))->keys;
  if (keys[kScanAlt] || keys[kScanRightAlt]) return kAlt;
  if (keys[kScanControl] || keys[kScanRightControl]) return kControl;
  if (keys[kScanLeftShift] || keys[kScanRightShift]) return kShift;
  return caps ? kCaps : kPlain;
}

}  // namespace

int KEY_translate(int scan_code) {
  if (scan_code == kScanCapsLock) caps ^= 1;
  if (scan_code < 0 || scan_code >= kTableSize) return 0;
  const int byte = kTables[CurrentTable() * kTableSize + scan_code];
  if (byte < 0x80) return byte;
  return (byte < 0x90 ? byte : byte - 0x80) << 8;
}

void KEY_clearcaps() { caps = 0; }

int KEY_scancodeof(int code) {
  const uint8_t byte = static_cast<uint8_t>(code < 0x100 ? code : code >> 8 | 0x80);
  const auto found = std::ranges::find(kTables, byte);
  return found == kTables.end() ? 0 : static_cast<int>(found - kTables.begin()) % kTableSize;
}
