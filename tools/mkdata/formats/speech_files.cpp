#include "mkdata/formats/speech_files.h"

#include <algorithm>
#include <stdexcept>

#include "mkdata/formats/sound_files.h"

namespace mkdata {
namespace {

constexpr uint8_t kFormat[] = {3, 2};
constexpr size_t kUnit = 256;  // of the recordings' offsets and sizes
constexpr uint16_t kNoVariants = 0xFFFF;
constexpr uint8_t kAliasBit = 0x80;
constexpr uint8_t kEmpty = 255;
constexpr int kMostRing = 4;
constexpr size_t kMostParts = 12;
constexpr size_t kMostConditions = 8;

void Pad(Bytes& bytes) { Align(bytes, 4); }

// Records follow their head, each padded to four bytes; the head lists their positions in four
// bytes, counted from `origin`, in fields of `width` bytes. `fixed` is the head without them.
template <typename Width>
Bytes WithRecords(Bytes head, size_t origin, const std::vector<Bytes>& records,
                  const Bytes& between = {}) {
  const size_t list_at = head.size();
  head.resize(list_at + records.size() * sizeof(Width));
  Pad(head);
  Append(head, between);
  Pad(head);
  for (size_t i = 0; i < records.size(); ++i) {
    const size_t position = (origin + head.size()) / 4;
    if (position > static_cast<Width>(~Width{0})) throw std::length_error("speech file too large");
    PutAt<Width>(head, list_at + i * sizeof(Width), position);
    Append(head, records[i]);
    Pad(head);
  }
  return head;
}

Bytes PartRecord(const SpeechPart& part) {
  Bytes record;
  Put<uint16_t>(record, part.header);
  record.push_back(part.kind + part.word);
  record.push_back(part.tests.size());
  for (const SpeechTest& test : part.tests) record.push_back(test.condition << 4 | test.word);
  for (const SpeechTest& test : part.tests) Put<uint32_t>(record, test.accepted);
  return record;
}

Bytes PhraseRecord(const SpeechPhrase& phrase) {
  if (phrase.parts.empty() || phrase.parts.size() > kMostParts)
    throw std::length_error("a phrase has 1 to 12 parts");
  const Bytes head = {static_cast<uint8_t>(phrase.weight), phrase.mask, phrase.values,
                      static_cast<uint8_t>(phrase.parts.size() * 4)};
  std::vector<Bytes> parts;
  for (const SpeechPart& part : phrase.parts) parts.push_back(PartRecord(part));
  return WithRecords<uint8_t>(head, 0, parts);
}

Bytes EventRecord(const SpeechEvent& event) {
  if (event.conditions.size() > kMostConditions) throw std::length_error("too many conditions");
  Bytes head;
  for (const uint16_t value : {event.id, event.lifetime, event.priority})
    Put<uint16_t>(head, value);
  for (const size_t value : {event.phrases.size(), event.conditions.size()}) head.push_back(value);
  for (const uint8_t value : {event.repeats, event.chance, event.flags, uint8_t{0}})
    head.push_back(value);
  Bytes conditions;
  for (const SpeechCondition& condition : event.conditions) {
    conditions.push_back(condition.id);
    conditions.push_back(condition.kind << 4 | condition.word);
  }
  std::vector<Bytes> phrases;
  for (const SpeechPhrase& phrase : event.phrases) phrases.push_back(PhraseRecord(phrase));
  return WithRecords<uint16_t>(head, 0, phrases, conditions);
}

Bytes Header(uint16_t id, int attributes, int count, int ring, size_t data_size,
             uint16_t variants) {
  if (count < 1 || count > 255) throw std::length_error("a header holds 1 to 255 recordings");
  Bytes header;
  Put<uint16_t>(header, id);
  Put<uint16_t>(header, 0);
  header.push_back(attributes);
  header.push_back(count);
  header.push_back(ring);
  header.push_back(0);
  Put<uint16_t>(header, data_size / kUnit);
  Put<uint16_t>(header, variants);
  return header;
}

}  // namespace

Bytes EventDatabase(int project, int longest_ms, int lowest_priority,
                    const std::vector<SpeechEvent>& events) {
  Bytes head(8);
  std::copy(std::begin(kFormat), std::end(kFormat), head.begin());
  head.push_back(project);
  head.push_back(0);
  for (const size_t value : {events.size(), size_t(longest_ms), size_t(lowest_priority)})
    Put<uint16_t>(head, value);
  std::vector<Bytes> records;
  for (const SpeechEvent& event : events) records.push_back(EventRecord(event));
  return WithRecords<uint16_t>(head, 0, records);
}

Bytes SpeechBank(const Signal& signal) {
  Bytes bank = BankFile({{0, {signal, false, true}}});
  Align(bank, kUnit);
  return bank;
}

SpeechSample Recordings(uint16_t id, int attributes, const std::vector<SpeechRecording>& takes) {
  SpeechSample sample;
  Bytes table;
  for (const SpeechRecording& take : takes) {
    if (take.same_as >= 0) {
      table.push_back(kAliasBit);
      table.push_back(take.same_as);
    } else {
      Put<uint16_t>(table, 0);
      const size_t units = sample.data.size() / kUnit;
      table[table.size() - 2] = units >> 8;
      table[table.size() - 1] = units & 0xFF;
      Append(sample.data, take.bank);
    }
    if (static_cast<int>(take.attributes.size()) != attributes)
      throw std::invalid_argument("a recording has the wrong attributes");
    Append(table, take.attributes);
  }
  const int ring = std::min<int>(takes.size() - 1, kMostRing);
  sample.header = Header(id, attributes, takes.size(), ring, sample.data.size(), kNoVariants);
  Append(sample.header, table);
  if (ring > 0) {
    sample.header.push_back(0);
    sample.header.insert(sample.header.end(), ring, kEmpty);
  }
  return sample;
}

SpeechSample Variants(uint16_t id, const std::vector<Bytes>& banks) {
  size_t copy = 0;
  for (const Bytes& bank : banks) copy = std::max(copy, bank.size());
  SpeechSample sample;
  for (const Bytes& bank : banks) {
    Append(sample.data, bank);
    sample.data.resize(sample.data.size() + copy - bank.size());
  }
  sample.header = Header(id, 0, 1, 0, copy, banks.size());
  Put<uint16_t>(sample.header, 0);
  return sample;
}

}  // namespace mkdata
