#include "game/audio/speech/phrase_queue.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <initializer_list>

#include "game/audio/commentary/play_by_play.h"
#include "game/audio/speech/speech_banks.h"
#include "game/state/ball.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/switches.h"
#include "sound/speech.h"

namespace {

constexpr int kLastSeconds = 180;  // ticks of the game clock in which minor lines are dropped

struct Range {
  int first, last;
};

// The phrases whose value is `value`, by ranges of ids.
template <typename Table>
constexpr void Set(Table& table, uint8_t value, std::initializer_list<Range> ranges) {
  for (const Range range : ranges)
    for (int phrase = range.first; phrase <= range.last; ++phrase) table[phrase] = value;
}

constexpr uint8_t kFirstWord = 0x02;
constexpr uint8_t kFirstTwoWords = 0x06;
constexpr uint8_t kFirstFiveWords = 0x3E;

constexpr auto kNameSlots = [] {
  std::array<uint8_t, kPhraseIds> table = {};
  Set(table, kFirstWord,
      {{1, 5},
       {7, 16},
       {19, 24},
       {27, 30},
       {46, 47},
       {72, 76},
       {78, 78},
       {82, 83},
       {91, 91},
       {93, 96},
       {99, 100},
       {103, 103},
       {107, 108},
       {120, 120},
       {122, 123},
       {125, 125},
       {128, 128},
       {132, 132}});
  Set(table, kFirstTwoWords, {{48, 48}});
  Set(table, kFirstFiveWords, {{134, 134}});
  return table;
}();

constexpr auto kPriorityPositions = [] {
  std::array<uint8_t, kPhraseIds> table = {};
  Set(table, 1,
      {{18, 18},
       {44, 45},
       {55, 57},
       {60, 60},
       {62, 62},
       {64, 64},
       {79, 79},
       {90, 90},
       {114, 114},
       {127, 127},
       {137, 137}});
  Set(table, 2,
      {{17, 17},
       {25, 26},
       {37, 37},
       {54, 54},
       {63, 63},
       {87, 88},
       {101, 101},
       {110, 110},
       {131, 131}});
  Set(table, 3,
      {{1, 5},
       {7, 13},
       {15, 16},
       {21, 21},
       {27, 28},
       {31, 31},
       {33, 33},
       {47, 47},
       {52, 53},
       {89, 89},
       {95, 95},
       {132, 133}});
  Set(table, 4,
      {{14, 14},
       {19, 20},
       {22, 24},
       {29, 30},
       {34, 35},
       {46, 46},
       {49, 51},
       {59, 59},
       {72, 74},
       {93, 94},
       {100, 100},
       {108, 108}});
  Set(table, 5,
      {{6, 6},
       {32, 32},
       {36, 36},
       {48, 48},
       {61, 61},
       {76, 76},
       {78, 78},
       {82, 84},
       {96, 96},
       {99, 99},
       {102, 102},
       {104, 105},
       {107, 107},
       {117, 117},
       {120, 120},
       {122, 125},
       {128, 128}});
  Set(table, 6, {{58, 58}, {75, 75}, {91, 91}, {103, 103}, {134, 134}});
  return table;
}();

// The one-on-one announcer's words pass through as they are.
int Lookup(const std::array<uint8_t, kPhraseIds>& table, int phrase) {
  if (SPEECHFLAGS & kSpeechOneOnOne || phrase < 0 || phrase >= kPhraseIds) return 0;
  return table[phrase];
}

// In the last three seconds of a period only the shot, the basket and the slam are worth saying.
bool IsDropped(int phrase) {
  const int clock = MATCHGLOBALS.gameclock;
  return clock > 0 && clock < kLastSeconds && CURRENTBALL->state < kBallShot &&
         MATCHGLOBALS.stoppage == kLiveBall && !GAMESETUP.threepoint && phrase != 5 &&
         phrase != 7 && phrase != 9;
}

}  // namespace

int SpeechTables_NameSlots(int phrase) { return Lookup(kNameSlots, phrase); }

int SpeechTables_PriorityPos(int phrase) { return Lookup(kPriorityPositions, phrase); }

int Speech_QueuePhrase(int32_t code, ...) {
  // A count above 11 has no room in a request: the words past the eleventh are not read.
  const int count = std::min(code & 15, kMostPhraseWords);
  std::array<int32_t, kMostPhraseWords> given = {};
  va_list words;
  va_start(words, code);
  for (int word = 0; word < count; ++word) given[word] = va_arg(words, int32_t);
  va_end(words);
  return Speech_QueueWords(code >> 4, std::span(given).first(count));
}

int Speech_QueueWords(int phrase, std::span<const int32_t> words) {
  const int count = std::min<int>(words.size(), kMostPhraseWords);
  SPCHREQUEST given = {};
  std::copy_n(words.begin(), count, given.begin() + 1);

  const int name_slots = SpeechTables_NameSlots(phrase);
  const int priority = SpeechTables_PriorityPos(phrase);
  if (IsDropped(phrase) || g_switches.nosound) return 0;

  for (int bank = 0; bank < kSpeechBanks; ++bank) {
    const SpeechBankNames& names = SPEECH_BankNames(bank);
    if (names.project < 0) continue;
    SPCHREQUEST request = given;
    request[0] = SPCH_EventId(names.project, phrase);
    int last_slot = -1;
    for (int word = 1; word <= count; ++word) {
      if (name_slots >> word & 1) {
        const int slot = given[word];
        last_slot = slot;
        request[word] = slot >= 0 && slot < kSpeechRosterSlots ? names.names[slot] : -1;
      }
      if (word == priority) {
        const int side = last_slot >= kSpeechRosterSlots / 2 ? 5 : 0;
        const int value = COMMENTARY_Priority(phrase, side, 0, names.project);
        if (value > 0) request[word] = value;
      }
    }
    SPCH_Request(request);
  }
  return 0;
}
