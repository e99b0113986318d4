#include "sound/speech.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

#include "sound/speech/phrase_choice.h"
#include "vaun/core/timing/timer.h"

using namespace speech;

namespace {

constexpr size_t kMostDatabases = 4;
constexpr int kCertain = 100;

struct Project {
  EventDatabase database;
  int channel;
};

struct Pending {
  const Project* project = nullptr;  // null in a free slot
  const Event* event = nullptr;
  uint32_t tick = 0;
  uint64_t serial = 0;
  SPCHREQUEST request = {};

  bool IsOn(int channel) const { return project && project->channel == channel; }
  bool HasExpired() const { return event->lifetime && TIMER_ticks() - tick > event->lifetime; }
};

struct Channel {
  std::optional<Utterance> ready;
  const Event* last_event = nullptr;
  int repeats = 0;
};

struct Streamer {
  bool initialised = false;
  SpeechSampleCallback play = nullptr;
  uint32_t seed = 0;
  int bytes_per_100ms = 0;
  RandomSequence random;
  int context = kSpeechRelaxed;

  SpeechQueryCallback query = nullptr;
  SpeechNotifyCallback notify = nullptr;
  SpeechRetryResolver retry = nullptr;
  SpeechAcceptFilter accept = nullptr;
  SpeechDeallocator free = nullptr;

  std::vector<Project> projects;  // never moves
  std::span<Recordings> header_table;
  size_t header_count = 0;
  std::array<Pending, 16> slots;
  uint64_t requests_made = 0;
  std::array<Channel, kSpeechChannels> channels;
} streamer;

bool IsChannel(int channel) { return channel >= 0 && channel < kSpeechChannels; }

const Project* FindProject(int number) {
  for (const Project& project : streamer.projects) {
    if (project.database.project == number) return &project;
  }
  return nullptr;
}

template <typename Test>
Pending* FindSlot(Test test) {
  const auto slot = std::ranges::find_if(streamer.slots, test);
  return slot == streamer.slots.end() ? nullptr : &*slot;
}

Pending* SlotFor(const Event& event, int channel) {
  if (Pending* const free = FindSlot([](const Pending& slot) { return !slot.project; }))
    return free;
  if (Pending* const expired = FindSlot([](const Pending& slot) { return slot.HasExpired(); }))
    return expired;
  return FindSlot([&](const Pending& slot) {
    return slot.IsOn(channel) && slot.event->priority <= event.priority;
  });
}

// What follows up on the last event comes first, then the highest priority, then the newest.
Pending* MostImportant(int channel) {
  const Event* const last = streamer.channels[channel].last_event;
  const auto rank = [=](const Pending& slot) {
    const bool follows = last && std::ranges::count(last->follow_ups, slot.event->id) > 0;
    return std::tuple(follows, slot.event->priority, slot.serial);
  };
  Pending* best = nullptr;
  for (Pending& slot : streamer.slots) {
    if (slot.IsOn(channel) && slot.HasExpired()) slot = {};
    if (!slot.IsOn(channel)) continue;
    const bool can_wait = streamer.context == kSpeechHurried &&
                          slot.event->flags & Event::kHeedsContext &&
                          slot.event->priority < slot.project->database.lowest_priority;
    if (!can_wait && (!best || rank(slot) > rank(*best))) best = &slot;
  }
  return best;
}

std::optional<Pending> TakeRequest(int channel) {
  while (Pending* const slot = MostImportant(channel)) {
    const Pending chosen = std::exchange(*slot, {});
    if (!streamer.accept || streamer.accept(chosen.request)) return chosen;
  }
  return {};
}

// Drops the requests that `chosen` makes old news. A newer one that is sure to be said, and has to
// wait for it, puts it in more of a hurry.
int ClearWayFor(const Pending& chosen, int channel) {
  bool pressed = false;
  for (Pending& slot : streamer.slots) {
    if (!slot.IsOn(channel)) continue;
    if (slot.serial > chosen.serial) {
      pressed |= slot.event->chance == kCertain;
    } else if (!(slot.event->flags & Event::kSurvivesNewer)) {
      slot = {};
    }
  }
  const int context = std::min<int>(streamer.context + pressed, kSpeechUrgent);
  const bool heeded = chosen.event->flags & Event::kHeedsContext;
  return context == kSpeechHurried && !heeded ? kSpeechRelaxed : context;
}

bool Resolve(const Pending& chosen, int context) {
  Channel& channel = streamer.channels[chosen.project->channel];
  const Event& event = *chosen.event;
  if (&event == channel.last_event && event.most_repeats && channel.repeats >= event.most_repeats)
    return false;
  const int64_t limit = int64_t{chosen.project->database.longest_ms} * streamer.bytes_per_100ms;
  std::optional<Utterance> utterance = ChoosePhrase(
      {event, chosen.request, context, (limit + 99) / 100,
       streamer.header_table.first(streamer.header_count), streamer.query, streamer.random});
  if (!utterance) return false;
  channel.ready = std::move(utterance);
  return true;
}

bool UsesWord(const Phrase& phrase, int word) {
  return word != 0 && std::ranges::any_of(phrase.parts, [=](const Part& part) {
           return part.word == word || std::ranges::count(part.tests, word, &AttributeTest::word);
         });
}

// Tells the game which of its words, and which kinds of recording, are about to be heard.
void Announce(const Utterance& utterance) {
  const Event& event = *utterance.event;
  for (const Condition& condition : event.conditions) {
    const bool told = condition.kind == Condition::kAsk || condition.kind == Condition::kAskAndTell;
    if (told && UsesWord(*utterance.phrase, condition.word))
      streamer.notify(event.id, condition.id, utterance.request[condition.word]);
  }
  for (size_t i = 0; const Take& take : utterance.takes) {
    const std::vector<AttributeTest>& tests = utterance.phrase->parts[i++].tests;
    for (size_t which = 0; which < tests.size(); ++which) {
      if (tests[which].condition == AttributeTest::kTellNobody) continue;
      const int value = streamer.header_table[take.sample].Attribute(take.recording, which);
      streamer.notify(event.id, event.conditions[tests[which].condition].id, 1 << value);
    }
  }
}

}  // namespace

int SPCH_Init(SpeechSampleCallback play, uint32_t seed, int bytes_per_100ms) {
  streamer = {true, play, seed, bytes_per_100ms, RandomSequence(seed)};
  streamer.projects.reserve(kMostDatabases);
  return 1;
}

void SPCH_Shutdown() {
  if (streamer.free) streamer.free(streamer.header_table.data());
  streamer = {};
}

void* SPCH_SetAllocator(SpeechAllocator allocate, SpeechDeallocator free, int headers) {
  if (streamer.initialised && streamer.header_table.empty() && headers > 0) {
    auto* const table =
        static_cast<Recordings*>(allocate(headers * sizeof(Recordings), "spch banks"));
    if (!table) return nullptr;
    std::uninitialized_value_construct_n(table, headers);
    streamer.header_table = std::span(table, headers);
    streamer.free = free;
  }
  return streamer.header_table.data();
}

void SPCH_SetEventCallbacks(SpeechQueryCallback query, SpeechNotifyCallback notify) {
  if (!streamer.initialised) return;
  streamer.query = query;
  streamer.notify = notify;
}

void SPCH_SetRetryResolver(SpeechRetryResolver resolver) {
  if (streamer.initialised) streamer.retry = resolver;
}

void SPCH_SetAcceptFilter(SpeechAcceptFilter filter) {
  if (streamer.initialised) streamer.accept = filter;
}

int SPCH_AddEventDB(std::span<const uint8_t> database, int channel) {
  if (!streamer.initialised || !IsChannel(channel) || streamer.projects.size() == kMostDatabases)
    return 0;
  std::optional<EventDatabase> read = ReadEventDatabase(database);
  if (!read || FindProject(read->project)) return 0;
  streamer.projects.push_back({std::move(*read), channel});
  return 1;
}

int SPCH_DatabaseProject(std::span<const uint8_t> database) {
  constexpr size_t kPosition = EventDatabase::kProjectPosition;
  return database.size() > kPosition ? database[kPosition] : -1;
}

int SPCH_AddSampleHeader(std::span<uint8_t> header) {
  if (streamer.header_count == streamer.header_table.size()) return -1;
  const std::optional<Recordings> recordings = Recordings::Open(header, streamer.seed);
  if (!recordings) return -1;
  streamer.header_table[streamer.header_count] = *recordings;
  return streamer.header_count++;
}

int SPCH_Request(const SPCHREQUEST& request) {
  int project_number, number;
  SPCH_SplitEventId(request[0], &project_number, &number);
  const Project* const project = FindProject(project_number);
  if (!project) return 0;
  const std::vector<Event>& events = project->database.events;
  const auto event = std::ranges::find(events, request[0], &Event::id);
  if (event == events.end() || event->chance < (streamer.random.Next() & 0xFFFF) % kCertain)
    return 0;

  Pending* const slot = SlotFor(*event, project->channel);
  if (!slot) return 0;
  *slot = {project, &*event, TIMER_ticks(), ++streamer.requests_made, request};
  return 1;
}

int SPCH_Pending(int channel) {
  return std::ranges::count_if(streamer.slots,
                               [=](const Pending& slot) { return slot.IsOn(channel); });
}

int SPCH_NextRequest(int channel) {
  std::optional<Pending> chosen = IsChannel(channel) ? TakeRequest(channel) : std::nullopt;
  if (!chosen) return 0;
  const int context = ClearWayFor(*chosen, channel);
  bool resolved = Resolve(*chosen, context);
  for (int attempt = 0, answer = 1; !resolved && streamer.retry && answer > 0; ++attempt) {
    answer = streamer.retry(attempt, chosen->request);
    resolved = answer >= 0 && Resolve(*chosen, context);
  }
  return resolved;
}

int SPCH_StartPhrase(int channel) {
  if (!IsChannel(channel)) return 0;
  Channel& speaker = streamer.channels[channel];
  if (!speaker.ready && !SPCH_NextRequest(channel)) return 0;
  const Utterance utterance = *std::exchange(speaker.ready, std::nullopt);

  if (streamer.notify) Announce(utterance);
  for (const Take& take : utterance.takes) {
    Recordings& header = streamer.header_table[take.sample];
    header.MarkUsed(take.recording);
    streamer.play({take.sample, take.extent.offset, take.extent.size, utterance.event->id, channel,
                   header.kind()});
  }
  speaker.repeats = utterance.event == speaker.last_event ? speaker.repeats + 1 : 1;
  speaker.last_event = utterance.event;
  return utterance.takes.size();
}

void SPCH_Reset() { streamer.slots = {}; }

void SPCH_SetContext(int context) { streamer.context = context; }
