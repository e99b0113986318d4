#include "game/input/key_names.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/base/text_table.h"
#include "platform/keyboard.h"
#include "platform/window_messages.h"
#include "vaun/input/scan_codes.h"

namespace {

constexpr std::string_view kPrefix = "SC_";

// clang-format off
constexpr std::string_view kNames[] = {
    "", "ESC", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "MINUS", "EQUAL", "BS",
    "TAB", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "LBRACKET", "RBRACKET", "ENTER",
    "CTRL", "A", "S", "D", "F", "G", "H", "J", "K", "L", "COLON", "QUOTE", "BQUOTE",
    "LSHIFT", "BSLASH", "Z", "X", "C", "V", "B", "N", "M", "COMMA", "PERIOD", "QUESTION", "RSHIFT",
    "PRTSRC", "ALT", "SPACE", "CAPLOCK",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "NUMLOCK", "SCROLLLOCK",
    "HOME", "UP", "PGUP", "NPMINUS", "LEFT", "CENTER", "RIGHT", "PLUS", "END", "DOWN", "PGDN",
    "INS", "DEL", "", "", "", "F11", "F12"};
// clang-format on
static_assert(kNames[kScanBackspace] == "BS" && kNames[83] == "DEL" && kNames[88] == "F12");

thread_local char answer[32];

// Empty for a key without one.
std::string NameOf(int scan_code) {
  return scan_code >= 0 && scan_code < std::ssize(kNames) ? std::string(kNames[scan_code]) : "";
}

}  // namespace

const char* USERINPUT_KeyName(int scan_code) {
  if (const std::string name = NameOf(scan_code); !name.empty())
    std::snprintf(answer, sizeof answer, "SC_%s", name.c_str());
  else
    std::snprintf(answer, sizeof answer, "SC_%04X", scan_code);
  return answer;
}

int USERINPUT_KeyCode(const char* name) {
  if (std::string_view(name).size() <= kPrefix.size()) return 0;
  const char* rest = name + kPrefix.size();
  for (int scan_code = 0; scan_code < std::ssize(kNames); ++scan_code)
    if (kNames[scan_code] == rest) return scan_code;
  return static_cast<int>(std::strtol(rest, nullptr, 16));
}

const char* USERINPUT_KeyText(int scan_code) {
  const std::string name = scan_code == kScanBackspace ? "BSPC" : NameOf(scan_code);
  if (name.empty()) {
    const bool known = GetKeyNameTextA(MAKELPARAM(0, scan_code), answer, sizeof answer) > 0;
    return known ? answer : TEXT_Get(kUnboundKey);
  }
  // A key that is in no table comes back as it is, so it must outlive the call.
  std::snprintf(answer, sizeof answer, "GLOBALTXT_KBRD_%s", name.c_str());
  return TEXT_Get(answer);
}
