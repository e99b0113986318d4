#include "sound/speech/phrase_choice.h"

#include <algorithm>

namespace speech {
namespace {

constexpr size_t kMostCandidates = 100;  // for all parts together

using Takes = std::vector<Take>;

// A bit for each condition.
struct Answers {
  uint8_t passed = 0;
  uint8_t open = 0;  // does not matter
};

Answers AskConditions(const PhraseChoice& choice) {
  Answers answers;
  for (int turn = 1; turn <= kLastWord + 1; ++turn) {  // those without a word come last
    for (size_t i = 0; i < choice.event.conditions.size(); ++i) {
      const Condition& condition = choice.event.conditions[i];
      if (condition.word != turn % (kLastWord + 1)) continue;
      const int word = WordOf(choice.request, condition.word);
      int answer = word != 0;
      if (condition.kind != Condition::kWordIsSet)
        answer = choice.query ? choice.query(choice.event.id, condition.id, word) : -1;
      if (answer != 0) (answer > 0 ? answers.passed : answers.open) |= 0x80 >> i;
    }
  }
  return answers;
}

int KeyOf(const Event& event, const SPCHREQUEST& request) {
  int key = 0;
  for (int i = 0; i < kLastWord; ++i) {
    const int rule = event.key_mask >> 2 * i & 3;
    const int word = request[i + 1];
    key |= ((rule == 1 && word != 0) || (rule == 2 && word != -1)) << i;
  }
  return key;
}

// Draws without putting back. The weightless ones follow in their own order.
std::vector<const Phrase*> ShuffleByWeight(const Event& event, RandomSequence& random) {
  std::vector<const Phrase*> order;
  uint32_t total = 0;
  for (const Phrase& phrase : event.phrases) {
    order.push_back(&phrase);
    total += phrase.weight;
  }
  for (auto next = order.begin(); total > 0; ++next) {
    auto drawn = next;
    for (uint32_t rest = random.Next() % total; rest >= (*drawn)->weight; ++drawn)
      rest -= (*drawn)->weight;
    total -= (*drawn)->weight;
    std::rotate(next, drawn, drawn + 1);
  }
  return order;
}

bool Suits(const Phrase& phrase, int context, Answers answers) {
  const Phrase::Rule welcome = context == kSpeechUrgent ? Phrase::kOnlyUrgent : Phrase::kNotUrgent;
  const int decided = phrase.condition_mask & ~answers.open;
  return (phrase.rule == Phrase::kAlways || phrase.rule == welcome) &&
         (decided & phrase.condition_values) == (decided & answers.passed);
}

// -1 for none.
int FindHeader(const Part& part, const PhraseChoice& choice) {
  const auto& headers = choice.headers;
  const size_t sample =
      part.kind == Part::kName
          ? choice.request[part.word]
          : std::ranges::find(headers, part.header_id, &Recordings::id) - headers.begin();
  return sample < headers.size() && headers[sample].id() == part.header_id ? sample : -1;
}

bool PassesTests(const Recordings& header, int recording, const Part& part,
                 const SPCHREQUEST& request) {
  for (size_t which = 0; const AttributeTest& test : part.tests) {
    const unsigned value = header.Attribute(recording, which++);
    const uint32_t accepted = test.word ? test.accepted & request[test.word] : test.accepted;
    if (value >= 32 || !(accepted >> value & 1)) return false;
  }
  return true;
}

// The fitting recordings that were not used lately, or else the one that was used longest ago.
Takes ListCandidates(const Part& part, const PhraseChoice& choice) {
  const int sample = FindHeader(part, choice);
  if (sample < 0) return {};
  const Recordings& header = choice.headers[sample];
  const int variant = part.kind == Part::kVariant ? choice.request[part.word] : -1;
  if (part.kind == Part::kVariant && !header.HasVariant(variant)) return {};

  Takes fresh, stalest;
  for (int i = 0; i < header.count(); ++i) {
    if (!PassesTests(header, i, part, choice.request) || !header.IsAvailable(i, variant)) continue;
    const Take take = {sample, variant, i, header.ExtentOf(i, variant)};
    if (header.Age(i) == 0) {
      fresh.push_back(take);
    } else if (stalest.empty() || header.Age(i) > header.Age(stalest[0].recording)) {
      stalest = {take};
    }
  }
  return fresh.empty() ? stalest : fresh;
}

int64_t Shortest(const Takes& candidates) {
  return std::ranges::min(candidates, {}, [](const Take& take) { return take.extent.size; })
      .extent.size;
}

// The first combination, counting from the last part, that is short enough.
std::optional<Takes> PickShortTakes(std::vector<Takes>& parts, const PhraseChoice& choice) {
  int64_t spare = choice.too_many_bytes;
  for (Takes& candidates : parts) {
    for (size_t i = 0; i < candidates.size() / 2; ++i)
      std::swap(candidates[i], candidates[choice.random.Next() % candidates.size()]);
    spare -= Shortest(candidates);
  }
  if (spare <= 0) return {};

  Takes takes;
  for (const Takes& candidates : parts) {
    spare += Shortest(candidates);
    takes.push_back(*std::ranges::find_if(
        candidates, [=](const Take& take) { return take.extent.size < spare; }));
    spare -= takes.back().extent.size;
  }
  return takes;
}

std::optional<Takes> PickTakes(const Phrase& phrase, const PhraseChoice& choice) {
  std::vector<Takes> parts;
  size_t room = kMostCandidates;
  for (const Part& part : phrase.parts) {
    Takes& candidates = parts.emplace_back(ListCandidates(part, choice));
    candidates.resize(std::min(candidates.size(), room));
    if (candidates.empty()) return {};
    room -= candidates.size();
  }
  if (choice.context == kSpeechHurried) return PickShortTakes(parts, choice);

  Takes takes;
  for (const Takes& candidates : parts)
    takes.push_back(candidates[choice.random.Next() % candidates.size()]);
  return takes;
}

}  // namespace

std::optional<Utterance> ChoosePhrase(const PhraseChoice& choice) {
  const Answers answers = AskConditions(choice);
  const int key = KeyOf(choice.event, choice.request);  // 0, like its phrases', unless it is keyed
  for (const Phrase* phrase : ShuffleByWeight(choice.event, choice.random)) {
    if (phrase->key != key || !Suits(*phrase, choice.context, answers)) continue;
    if (std::optional<Takes> takes = PickTakes(*phrase, choice))
      return Utterance{&choice.event, phrase, choice.request, std::move(*takes)};
  }
  return {};
}

}  // namespace speech
