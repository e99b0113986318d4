// The speech streamer's files: event databases (event.dat) and the headers of recordings (.hdr),
// with the data that a header describes. src/sound/speech/event_database.h reads the first.
#pragma once

#include <cstdint>
#include <vector>

#include "mkdata/bytes.h"
#include "mkdata/synth/signal.h"

namespace mkdata {

constexpr int kNoCondition = 15;

struct SpeechTest {
  int word;  // 0 for none
  uint32_t accepted;
  int condition = kNoCondition;  // which of the event's is told the recording's attribute
};

struct SpeechPart {
  enum Kind { kFixed = 0, kName = 16, kVariant = 32 };

  uint16_t header;
  Kind kind = kFixed;
  int word = 0;  // of a name or a variant
  std::vector<SpeechTest> tests;
};

struct SpeechPhrase {
  int weight = 1;  // up to 31
  uint8_t mask = 0;
  uint8_t values = 0;
  std::vector<SpeechPart> parts;
};

struct SpeechCondition {
  enum Kind { kAsk = 0, kWordIsSet = 4 };

  uint8_t id;
  int word;
  Kind kind;
};

struct SpeechEvent {
  enum Flag { kHeedsContext = 1 };

  uint16_t id;
  uint16_t lifetime;  // timer ticks
  uint16_t priority;
  uint8_t repeats = 0;
  uint8_t chance = 100;
  uint8_t flags = 0;
  std::vector<SpeechCondition> conditions;
  std::vector<SpeechPhrase> phrases;
};

// `longest_ms` and `lowest_priority` hold in the hurried context.
Bytes EventDatabase(int project, int longest_ms, int lowest_priority,
                    const std::vector<SpeechEvent>& events);

// A recording as the game loads it: a bank of one entry, padded to 256 bytes.
Bytes SpeechBank(const Signal& signal);

struct SpeechRecording {
  Bytes bank;
  std::vector<uint8_t> attributes;  // as many as the header has
  int same_as = -1;                 // another recording whose bank this one shares
};

struct SpeechSample {
  Bytes header;
  Bytes data;
};

// Recordings of one saying, of which the streamer takes turns.
SpeechSample Recordings(uint16_t id, int attributes, const std::vector<SpeechRecording>& takes);

// One saying in many variants, such as a number; the request's word chooses one.
SpeechSample Variants(uint16_t id, const std::vector<Bytes>& banks);

}  // namespace mkdata
