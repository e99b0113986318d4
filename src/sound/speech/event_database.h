// An event.dat: the events that can be spoken of, and for each the phrases that may be said.
// Little-endian; positions count in four bytes from the record that holds them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace speech {

// Words count from 1; 0 stands for none.
constexpr int kLastWord = 11;

struct Condition {
  enum Kind { kAsk = 0, kAskAndTell = 3, kWordIsSet = 4 };

  uint8_t id;
  uint8_t word;
  uint8_t kind;
};

// A recording's attribute must be one of `accepted`, and one of the word's bits too.
struct AttributeTest {
  static constexpr int kTellNobody = 15;

  uint8_t word;
  uint8_t condition;  // which of the event's is told the value
  uint32_t accepted;
};

struct Part {
  enum Kind { kFixed, kName, kVariant };

  uint16_t header_id;
  Kind kind;
  uint8_t word;  // holds the header's sample number, or the variant
  std::vector<AttributeTest> tests;
};

struct Phrase {
  enum Rule { kAlways, kOnlyUrgent, kNotUrgent, kNever };

  uint32_t weight;
  uint8_t condition_mask;  // the event's first condition has the highest bit
  uint8_t condition_values;
  Rule rule;
  uint16_t key;
  std::vector<Part> parts;
};

struct Event {
  enum Flag { kHeedsContext = 1, kSurvivesNewer = 4, kKeyed = 8, kHasFollowUps = 0x10 };

  uint16_t id;
  uint16_t lifetime;  // in timer ticks; 0 for no limit
  uint16_t priority;
  uint8_t most_repeats;  // 0 for no limit
  uint8_t chance;
  uint8_t flags;
  uint32_t key_mask;  // two bits for each word: 1 keys on its not being 0, 2 on its not being -1
  std::vector<Condition> conditions;
  std::vector<Phrase> phrases;
  std::vector<uint16_t> follow_ups;
};

struct EventDatabase {
  static constexpr size_t kProjectPosition = 8;

  int project;
  // These two hold in the hurried context.
  int longest_ms;
  int lowest_priority;
  std::vector<Event> events;
};

// Nothing for another format or a damaged file.
std::optional<EventDatabase> ReadEventDatabase(std::span<const uint8_t> file);

}  // namespace speech
