#include "sound/speech/event_database.h"

#include "vaun/core/algorithms/bytes.h"

namespace speech {
namespace {

constexpr uint32_t kFormat = 0x0203;
constexpr size_t kMostConditions = 8;
constexpr size_t kMostParts = 12;
constexpr size_t kMostTests = 4;

// Records may be shared, but a file that is read this many times over only wants to fill memory.
constexpr int kMostReadings = 256;

constexpr size_t Padded(size_t size) { return (size + 3) / 4 * 4; }

// Reads on after a fault, but only zeros, so that its records need no checks in between.
class Parser {
 public:
  explicit Parser(std::span<const uint8_t> file)
      : file_(file), readings_left_(kMostReadings * file.size()) {}

  std::optional<EventDatabase> ReadDatabase() {
    Require(Read(0, 2) == kFormat);
    EventDatabase database;
    database.project = Read(EventDatabase::kProjectPosition, 1);
    database.longest_ms = Read(12, 2);
    database.lowest_priority = Read(14, 2);
    for (size_t i = 0; i < Read(10, 2); ++i)
      database.events.push_back(ReadEvent(4 * Read(16 + 2 * i, 2)));
    if (!intact_) return {};
    return database;
  }

 private:
  void Require(bool condition) { intact_ &= condition; }

  uint32_t Read(size_t position, size_t size) {
    Require(position + size <= file_.size() && readings_left_-- > 0);
    return intact_ ? BYTES_getle(&file_[position], size) : 0;
  }

  uint8_t Word(uint32_t code) {
    Require(code % 16 <= kLastWord);
    return code % 16;
  }

  Event ReadEvent(size_t start) {
    Event event = {};
    event.id = Read(start, 2);
    event.lifetime = Read(start + 2, 2);
    event.priority = Read(start + 4, 2);
    event.phrases.resize(Read(start + 6, 1));
    event.conditions.resize(Read(start + 7, 1));
    event.most_repeats = Read(start + 8, 1);
    event.chance = Read(start + 9, 1);
    event.flags = Read(start + 10, 1);
    Require(event.conditions.size() <= kMostConditions);

    size_t at = start + 12;
    for (Phrase& phrase : event.phrases) {
      phrase = ReadPhrase(start + 4 * Read(at, 2), event);
      at += 2;
    }
    at = Padded(at);
    for (Condition& condition : event.conditions) {
      const uint32_t code = Read(at + 1, 1);
      condition = {uint8_t(Read(at, 1)), Word(code), uint8_t(code / 16)};
      at += 2;
    }
    at = Padded(at);
    if (event.flags & Event::kKeyed) at = ReadKeys(at, event);
    if (event.flags & Event::kHasFollowUps) {
      for (size_t i = 1; i <= Read(at, 2); ++i) event.follow_ups.push_back(Read(at + 2 * i, 2));
    }
    return event;
  }

  size_t ReadKeys(size_t at, Event& event) {
    event.key_mask = Read(at, 4);
    at += 4;
    for (Phrase& phrase : event.phrases) {
      phrase.key = Read(at, 2);
      at += 2;
    }
    return Padded(at);
  }

  Phrase ReadPhrase(size_t start, const Event& event) {
    Phrase phrase = {};
    const uint32_t weight_code = Read(start, 1);
    phrase.weight = weight_code % 32 << 2 * (weight_code / 32);
    phrase.condition_mask = Read(start + 1, 1);
    phrase.condition_values = Read(start + 2, 1);
    phrase.rule = static_cast<Phrase::Rule>(Read(start + 3, 1) % 4);
    const size_t parts = Read(start + 3, 1) / 4;
    Require(parts <= kMostParts);
    for (size_t i = 0; i < parts; ++i)
      phrase.parts.push_back(ReadPart(start + 4 * Read(start + 4 + i, 1), event));
    return phrase;
  }

  Part ReadPart(size_t start, const Event& event) {
    Part part = {};
    part.header_id = Read(start, 2);
    const uint32_t kind = Read(start + 2, 1);
    const size_t tests = Read(start + 3, 1);
    Require(kind / 16 <= Part::kVariant && tests <= kMostTests);
    if (!intact_) return part;
    part.kind = static_cast<Part::Kind>(kind / 16);
    part.word = part.kind == Part::kFixed ? 0 : Word(kind);
    for (size_t i = 0; i < tests; ++i) {
      const uint32_t code = Read(start + 4 + i, 1);
      const uint8_t condition = code / 16;
      Require(condition == AttributeTest::kTellNobody || condition < event.conditions.size());
      part.tests.push_back({Word(code), condition, Read(start + 4 + tests + 4 * i, 4)});
    }
    return part;
  }

  std::span<const uint8_t> file_;
  int64_t readings_left_;
  bool intact_ = true;
};

}  // namespace

std::optional<EventDatabase> ReadEventDatabase(std::span<const uint8_t> file) {
  return Parser(file).ReadDatabase();
}

}  // namespace speech
