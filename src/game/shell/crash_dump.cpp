#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "game/base/network_game.h"
#include "game/shell/crash.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/text.h"

namespace {

// Each block is a memory image, cut or padded with zeros to its size.
struct DumpImage {
  char report[2048];
  char match_state[20'456];  // from its byte 128
  char match_globals[16'020];
  char league[24'784];  // feglobal, then MATCHSETUP
  char settings[104];
};
static_assert(sizeof(DumpImage) == 63'412 && offsetof(DumpImage, league) == 38'524);

constexpr size_t kLongestReport = 2040;
constexpr int kLastWritten = 998;
constexpr int kLastRead = 999;

constexpr char kLocalStem[] = "KOVDUMP";
constexpr char kHostStem[] = "HOSTDATA";
constexpr char kGuestStem[] = "SLAVDATA";

const char* OwnStem() {
  if (!MP_IsActive()) return kLocalStem;
  return MP_IsHost() ? kHostStem : kGuestStem;
}

std::string DumpName(const char* stem, int number) {
  char name[MAX_PATH];
  std::snprintf(name, sizeof name, "%s.%03d", stem, number);
  return name;
}

bool DumpExists(const char* stem, int number) {
  return GetFileAttributesA(DumpName(stem, number).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The 0x1A stops a text viewer before the binary blocks.
std::string AsTextFile(const std::string& report) {
  std::string text;
  for (const char c : report) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text.substr(0, kLongestReport) + "\n\x1A\n";
}

// Returns the room that is left. Other threads run on, so the image may be of no single moment.
__attribute__((no_sanitize("thread"))) std::span<char> Store(std::span<char> block,
                                                             const auto& record, size_t from = 0) {
  const auto* bytes = reinterpret_cast<const volatile char*>(&record) + from;
  const size_t count = std::min(block.size(), sizeof record - from);
  for (size_t i = 0; i < count; ++i) block[i] = bytes[i];
  return block.subspan(count);
}

void Load(const char* stem, int number) {
  if (number == kNewestDump) {
    number = kLastRead;
    while (number > 0 && !DumpExists(stem, number)) --number;
  }
  const std::string name = DumpName(stem, number);
  const std::optional<std::string> image = platform::ReadWholeFile(name.c_str());
  if (!image || image->size() != sizeof(DumpImage))
    return OutputDebugStringA((name + " is missing or is not a dump.\n").c_str());

  const std::string report = image->substr(0, std::min(image->find('\x1A'), kLongestReport));
  OutputDebugStringA((name + ":\n" + report).c_str());
  DebugBreak();
}

}  // namespace

std::string CRASH_DumpName(int number) { return DumpName(OwnStem(), number); }

int CRASH_WriteDump(const std::string& report) {
  static DumpImage image;  // not from a heap that may be the very thing that broke
  image = {};
  platform::CopyText(image.report, AsTextFile(report));
  Store(image.match_state, GAMESETUP, offsetof(GameSetup, attractstate));
  Store(Store(image.league, feglobal), MATCHSETUP);
  Store(image.settings, GAMESETUP);

  int number = 0;
  while (number < kLastWritten && DumpExists(OwnStem(), number)) ++number;
  const std::string_view bytes(reinterpret_cast<const char*>(&image), sizeof image);
  return platform::ReplaceWholeFile(CRASH_DumpName(number).c_str(), bytes) ? number : -1;
}

void CRASH_LoadDump(int number, bool network) {
  Load(network ? kHostStem : kLocalStem, number);
  if (network) Load(kGuestStem, number);
}
