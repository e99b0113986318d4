#include "sound/speech.h"

#include <set>

#include "platform/clock.h"
#include "sound_fixture.h"

namespace {

enum EventFlag { kHeedsContext = 1, kSurvivesNewer = 4, kKeyed = 8, kHasFollowUps = 0x10 };
constexpr int kProject = 1;

Bytes Padded(Bytes bytes) { return bytes + Bytes(-bytes.size() % 4); }

// `head`, the positions of the records, `tail`, and the records.
Bytes Directory(const Bytes& head, int width, const Bytes& tail,
                const std::vector<Bytes>& records) {
  const size_t start = Padded(head + Bytes(width * records.size())).size() + Padded(tail).size();
  std::vector<int> positions;
  Bytes body;
  for (const Bytes& record : records) {
    positions.push_back((start + body.size()) / 4);
    body = body + Padded(record);
  }
  return Padded(head + Little(positions, width)) + Padded(tail) + body;
}

Bytes Saying(uint8_t header, uint8_t kind = 0) { return {header, 0, kind, 0}; }

struct PhraseText {
  std::vector<Bytes> parts;
  uint8_t weight = 1, mask = 0, values = 0, rule = 0;
};

struct EventText {
  int number;
  std::vector<PhraseText> phrases = {{{Saying(1)}}};
  int priority = 10, lifetime = 0;
  uint8_t repeats = 0, chance = 100, flags = 0;
  Bytes conditions = {}, tail = {};
};

// Hurried phrases must take less than 300 ms, and have priority 5.
Bytes Database(const std::vector<EventText>& events) {
  std::vector<Bytes> records;
  for (const EventText& event : events) {
    std::vector<Bytes> phrases;
    for (const auto& [parts, weight, mask, values, rule] : event.phrases)
      phrases.push_back(
          Directory({weight, mask, values, uint8_t(parts.size() * 4 + rule)}, 1, {}, parts));
    const Bytes head =
        Little({SPCH_EventId(kProject, event.number), event.lifetime, event.priority}, 2) +
        Bytes{uint8_t(phrases.size()),
              uint8_t(event.conditions.size() / 2),
              event.repeats,
              event.chance,
              event.flags,
              0};
    records.push_back(Directory(head, 2, Padded(event.conditions) + event.tail, phrases));
  }
  return Directory(Little({0x0203, 0, 0, 0, kProject, int(events.size()), 300, 5}, 2), 2, {},
                   records);
}

// Sizes and offsets count in 256 bytes, which last 100 ms here.
Bytes Header(uint8_t id, uint8_t shape, uint8_t count, uint8_t ring, int size, const Bytes& rest,
             int variants = 0xFFFF) {
  return Bytes{id, 0, 7, 0, shape, count, ring, 0} + Little({size, variants}, 2) + rest;
}

std::vector<SPCHSAMPLE> said;
std::vector<Samples> told;

class SpeechTest : public MixTest {
 protected:
  SpeechTest() {
    SPCH_Init([](const SPCHSAMPLE& sample) { said.push_back(sample); }, 3, 256);
    SPCH_SetAllocator([](size_t size, const char*) { return malloc(size); }, free, 8);
    Register(Header(1, 0, 1, 0, 1, {0, 0}));
    Register(Header(2, 0, 1, 0, 1, {0, 0}));
  }
  ~SpeechTest() override { SPCH_Shutdown(); }

  int Register(const Bytes& header) { return SPCH_AddSampleHeader(images.emplace_back(header)); }
  static void Load(const std::vector<EventText>& events) {
    ASSERT_EQ(SPCH_AddEventDB(Database(events), 2), 1);
  }

  static int Request(int number, int first = 0, int second = 0) {
    return SPCH_Request({SPCH_EventId(kProject, number), first, second});
  }

  // The first recording of the next phrase; all -1 when nothing is said.
  static SPCHSAMPLE Speak() {
    said.clear();
    return SPCH_StartPhrase(2) ? said[0] : SPCHSAMPLE{-1, ~0u, ~0u, -1};
  }
  static int NextEvent() { return static_cast<int16_t>(Speak().event) % 0x2000; }
  static SPCHSAMPLE Say(int number, int first = 0, int second = 0) {
    Request(number, first, second);
    return Speak();
  }
};

TEST_F(SpeechTest, AnEventResolvesToItsSamplesAndIsHeardInOrder) {
  const int wrong_name = 0;
  Register(Header(9, 0, 1, 0, 1, {0, 0}));
  const int name = Register(Header(9, 0, 1, 0, 2, {0, 1}));
  // Three variants. The word's bit 4 asks for the alias, which stands for the second recording.
  const int score = Register(Header(5, 1, 3, 0, 3, {0, 0, 0, 0, 2, 1, 0x80, 1, 4}, 3));
  const Bytes with_test = Bytes{5, 0, 32 + 2, 1, 0x13} + Little({0x1F}, 4);
  Load({{.number = 7,
         .phrases = {{{Saying(9, 16 + 1), Saying(2), with_test}}},
         .conditions = {50, 0x01, 51, 0x10}}});
  told.clear();
  SPCH_SetEventCallbacks(nullptr, [](int, int condition, int value) {
    told.push_back({condition, value});
  });
  const int event = SPCH_EventId(kProject, 7);
  for (const SPCHREQUEST& hopeless : {SPCHREQUEST{event, wrong_name, 1, 16},
                                      {event, -1, 1, 16},
                                      {event, name, 3, 16},
                                      {event, name, 1, 8}}) {
    EXPECT_EQ(SPCH_Request(hopeless), 1);
    EXPECT_EQ(Speak().sample, -1);
  }
  SPCH_Request({event, name, 1, 16});
  EXPECT_THAT(Speak(), testing::FieldsAre(name, 256, 256, event, 2, 7));
  EXPECT_THAT(told, ElementsAre(Samples{50, name}, Samples{51, 16}));

  // Each recording is a bank in its header's data.
  std::map<int, Bytes> data;
  for (const auto& [sample, unit, level] : {std::tuple{name, 1, 11}, {1, 0, 22}, {score, 5, 33}}) {
    data[sample] = Bytes(256 * unit) + MakeBank({{Pcm({level, level})}});
    data[sample].resize(256 * (unit + 1));
  }
  Samples heard;
  for (const SPCHSAMPLE& sample : said) {
    int bank;
    SNDbankadd(&bank, std::span(data[sample.sample]).subspan(sample.offset, sample.size));
    for (const int sound = SNDBANK_play(bank, 0, &play); !SND_isdone(sound);)
      heard.push_back(Hear(1).left[0]);
    SNDBANK_remove(bank);
  }
  EXPECT_THAT(heard, ElementsAre(11, 11, 0, 22, 22, 0, 33, 33, 0));
}

TEST_F(SpeechTest, TheMostImportantRequestIsSaidAndOlderOnesDropped) {
  Load({{.number = 1, .priority = 1},
        {.number = 2, .priority = 2, .flags = kSurvivesNewer},
        {.number = 3, .priority = 9, .repeats = 2},
        {.number = 4, .flags = kHasFollowUps, .tail = Little({1, SPCH_EventId(kProject, 1)}, 2)}});
  for (const int number : {1, 2, 3}) Request(number);
  EXPECT_THAT((Samples{NextEvent(), NextEvent(), NextEvent()}), ElementsAre(3, 2, -1));

  Say(4);
  for (const int number : {1, 3}) Request(number);
  EXPECT_THAT((Samples{NextEvent(), NextEvent()}), ElementsAre(1, 3));
  EXPECT_EQ(Say(3).sample, 0);
  EXPECT_EQ(Say(3).sample, -1);

  for (int i = 0; i < 16; ++i) Request(2);
  EXPECT_THAT((Samples{Request(1), Request(99), Request(4), SPCH_Pending(2)}),
              ElementsAre(0, 0, 1, 16));
  SPCH_SetAcceptFilter([](const SPCHREQUEST& request) { return request[0] % 2 == 1; });
  EXPECT_EQ(NextEvent(), -1);
  Request(1);
  SPCH_Reset();
  EXPECT_EQ(SPCH_Pending(2), 0);
}

TEST_F(SpeechTest, RequestsExpire) {
  Load({{.number = 1, .priority = 99, .lifetime = 2}, {.number = 2}});
  TIMER_init(1000);
  Request(1);
  Request(2);
  TIMER_wait(4);
  EXPECT_EQ(NextEvent(), 2);
  TIMER_shutdown();
}

TEST_F(SpeechTest, ChanceAndWeightsDecideHowOften) {
  // Weight code 0x21 is four.
  Load({{.number = 1, .phrases = {{{Saying(1)}, 0x21}, {{Saying(2)}, 1}}, .chance = 50}});
  std::map<int, int> times;
  for (int i = 0; i < 2000; ++i) ++times[Say(1).sample];
  EXPECT_NEAR(times[-1], 980, 70);
  EXPECT_NEAR(times[1], 204, 45);
}

TEST_F(SpeechTest, ConditionsAndKeysSelectThePhrase) {
  const std::vector<PhraseText> yes_or_no = {{{Saying(1)}, 0, 0xC0, 0xC0},
                                             {{Saying(2)}, 0, 0x80, 0}};
  Load({{.number = 1, .phrases = yes_or_no, .conditions = {8, 0x02, 9, 0x41}},
        {.number = 2,
         .phrases = {{{Saying(1)}}, {{Saying(2)}}},
         .flags = kKeyed,
         .tail = Little({0b1001, 0, 0b01, 0b10}, 2)}});
  SPCH_SetEventCallbacks([](int, int, int word) { return word; }, nullptr);
  const Samples cases[] = {{1, 5, 1, 0},  {1, 5, 0, 1},  {1, 0, 1, -1}, {1, 5, -1, 0},
                           {1, 0, -1, 1}, {2, 5, -1, 0}, {2, 0, 0, 1},  {2, 5, 0, -1}};
  for (const Samples& test : cases)
    EXPECT_EQ(Say(test[0], test[1], test[2]).sample, test[3]) << &test - cases;

  SPCH_SetRetryResolver([](int attempt, SPCHREQUEST& request) { return request[1] = 2 - attempt; });
  EXPECT_EQ(Say(2, 5, 0).sample, 1);
}

TEST_F(SpeechTest, RecordingsRestInTheRingOrAreUsedUp) {
  Register(Header(3, 0, 3, 3, 3, {0, 0, 0, 1, 0, 2, 0, 255, 255, 255}));
  Register(Header(4, 0x10, 4, 0, 4, {0, 0, 0, 1, 0, 2, 0, 3, 2, 0}));
  Load({{1, {{{Saying(3)}}}}, {2, {{{Saying(4)}}}}});
  Samples order;
  for (int i = 0; i < 9; ++i) order.push_back(Say(1).offset);
  EXPECT_THAT(Part(order, 0, 3), testing::UnorderedElementsAre(0, 256, 512));
  EXPECT_EQ(Part(order, 3, 6), Part(order, 0, 6));

  // The seed is odd, so this match has the second of the two groups.
  EXPECT_THAT((std::set{Say(2).offset, Say(2).offset}), ElementsAre(512, 768));
  EXPECT_EQ(Say(2).sample, -1);
}

TEST_F(SpeechTest, InAHurryPhrasesMustBeShortAndImportant) {
  Register(Header(3, 0, 3, 0, 7, {0, 0, 0, 3, 0, 4}));
  Load({{.number = 1, .phrases = {{{Saying(3), Saying(1)}}}, .flags = kHeedsContext},
        {.number = 2, .phrases = {{{Saying(3), Saying(1), Saying(1)}}}, .flags = kHeedsContext},
        {.number = 3, .priority = 4, .flags = kHeedsContext},
        {.number = 4,
         .phrases = {{.parts = {Saying(1)}, .rule = 2}, {.parts = {Saying(2)}, .rule = 1}}}});
  SPCH_SetContext(kSpeechHurried);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Say(1).offset, 768u);
  EXPECT_EQ(Say(2).sample, -1);
  EXPECT_EQ(Say(4).sample, 0);

  // With another request waiting behind it, it is urgent.
  Request(4);
  EXPECT_EQ(Say(3).sample, 1);
  EXPECT_EQ(NextEvent(), -1);
  SPCH_SetContext(kSpeechRelaxed);
  EXPECT_EQ(NextEvent(), 3);
}

TEST_F(SpeechTest, DamagedFilesAreRefused) {
  const Bytes headers[] = {
      Header(3, 0, 2, 0, 1, {0, 0}),
      Header(3, 0, 2, 0, 1, {0, 0, 0x80, 2}),
      Header(3, 0, 2, 0, 1, {0x80, 1, 0x80, 0}),
      Header(3, 0, 1, 0, 1, {0, 2}),
      Header(3, 5, 1, 0, 1, Bytes(7)),
      Header(3, 0, 1, 1, 1, {0, 0, 1, 255}),
      Header(3, 0, 1, 1, 1, {0, 0, 0, 0}),
      Header(3, 0x10, 1, 0, 1, {0, 0, 0, 0}),
      Header(3, 0x10, 1, 0, 1, {0, 0, 1}),
      Bytes(11),
  };
  for (const Bytes& header : headers) EXPECT_EQ(Register(header), -1) << &header - headers;

  const auto with_part = [](const Bytes& part) { return Database({{1, {{{part}}}}}); };
  const Bytes databases[] = {
      with_part(Saying(1, 16 + 12)),
      with_part(Saying(1, 48)),
      with_part(Bytes{1, 0, 0, 1, 0x00} + Bytes(4)),
      Database({{1, {{std::vector(13, Saying(1))}}}}),
      Database({{.number = 1, .conditions = Bytes(18)}}),
      Database({{.number = 1, .flags = kHasFollowUps, .tail = {99, 0}}}),
  };
  for (const Bytes& database : databases)
    EXPECT_EQ(SPCH_AddEventDB(database, 2), 0) << &database - databases;

  const Bytes good = with_part(Saying(2));
  for (size_t size = 0; size < good.size(); ++size)
    EXPECT_EQ(SPCH_AddEventDB(Bytes(good.begin(), good.begin() + size), 2), 0);
  EXPECT_THAT(
      (Samples{SPCH_AddEventDB(good, 4), SPCH_AddEventDB(good, 2), SPCH_AddEventDB(good, 1)}),
      ElementsAre(0, 1, 0));
  EXPECT_EQ(Say(1).sample, 1);
}

}  // namespace
