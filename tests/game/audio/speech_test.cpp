// The commentators, on the staged speech banks: what is asked for is heard, with the players'
// names, and stopping at any moment leaves nothing behind.

#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "game/audio/sound_manager.h"
#include "game/audio/speech/bank_sequencer.h"
#include "game/audio/speech/phrase_queue.h"
#include "game/audio/speech/sound_async.h"
#include "game/audio/speech/speech_banks.h"
#include "game/state/ball.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "mkdata/synth/signal.h"
#include "platform/speakers.h"
#include "sound/bank.h"
#include "sound/speech.h"
#include "stepped_clock.h"
#include "support/game_fixture.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/loading/whole_file.h"

namespace {

using testing::Gt;
using testing::Lt;

constexpr int kRate = 22050;
constexpr int kFrame = kRate / 100;  // of an envelope: 10 ms
constexpr int kSlam = 9;
constexpr int kShot = 5;
constexpr int kPass = 27;

// A player whom the commentator knows by name, and one whom he knows by number.
constexpr char kNamed[] = "Halvorsen";
constexpr int kUnnamedNumber = 7;

using mkdata::Signal;

std::vector<uint8_t> LoadWhole(const char* path) {
  auto* const block = static_cast<uint8_t*>(FILE_loadatomicq(path, MEM_defaultflags));
  std::vector<uint8_t> bytes(block, block + (block ? MEM_blocksize(block) : 0));
  MEM_free(block);
  return bytes;
}

// The bytes of one entry of a bank's archive.
std::vector<uint8_t> EntryOf(const char* archive, const std::string& entry) {
  const std::vector<uint8_t> bytes = LoadWhole(archive);
  const std::span<const uint8_t> data = BIG_entrydata(bytes, entry.c_str());
  EXPECT_TRUE(data.data()) << entry;
  return {data.begin(), data.end()};
}

constexpr char kNames[] = "C:\\GAME\\demo\\playspch\\english\\plyrdata.viv";
constexpr char kWords[] = "C:\\GAME\\demo\\playspch\\english\\gmctdata.viv";

// The clock of the test under way.
SteppedClock* stepping = nullptr;

// Runs the speech as the match loop does, a 60th of a second at a time, and keeps what the left
// speaker plays meanwhile.
Signal Hear(double seconds, const std::function<void()>& each_frame = {}) {
  Signal heard;
  while (heard.size() < seconds * kRate) {
    if (each_frame) each_frame();
    speech_update();
    SND_service();
    SYNCTASK_poll(0);
    const Signal more = stepping->Run(1.0 / 60);
    heard.insert(heard.end(), more.begin(), more.end());
  }
  return heard;
}

bool EndsInSilence(const Signal& heard, double seconds) {
  const size_t tail = seconds * kRate;
  return heard.size() >= tail &&
         std::all_of(heard.end() - tail, heard.end(), [](float level) { return level == 0; });
}

// Until the speech is over and has been heard to its end: the output lags behind the mixer.
Signal HearUntilQuiet() {
  Signal heard = Hear(0.2);
  while (SPEECH_IsBusy() || !EndsInSilence(heard, 1)) {
    const Signal more = Hear(0.1);
    heard.insert(heard.end(), more.begin(), more.end());
    if (heard.size() > 20u * kRate) {
      ADD_FAILURE() << "the speech never ends";
      break;
    }
  }
  return heard;
}

class Speech : public GameTest {
 protected:
  Speech() {
    GAMESETUP.speechvol = GAMESETUP.colourspeechvol = GAMESETUP.arenaspeechvol = kFullVolume;
    GAMESETUP.sfxvol = kFullVolume;
    MATCHGLOBALS = {};
    BALLS[0] = {};
    CURRENTBALL->state = kBallDead;
    MATCHSETUP = {};
    MATCHSETUP.home.player_count = MATCHSETUP.away.player_count = 2;
    SEPLAYER& named = MATCHSETUP.home.players[0];
    std::strcpy(named.NAME, kNamed);
    named.ISROM = 1;
    named.NUMBER = 43;
    MATCHSETUP.home.players[1].NUMBER = kUnnamedNumber;
    MATCHSETUP.away.players[0].NUMBER = -1;  // "00"
    std::strcpy(MATCHSETUP.away.players[1].NAME, "Nobodyknowsme");
    MATCHSETUP.away.players[1].ISROM = 1;
    MATCHSETUP.away.players[1].NUMBER = 12;

    EXPECT_GE(Sound_Init(), 0);
    platform::ListenToSound();
    stepping = &clock_.emplace();
  }

  ~Speech() override {
    stepping = nullptr;
    clock_.reset();
    SPEECH_EndMatch();
    Sound_Shutdown();
  }

  static void Start() {
    SPEECH_StartMatch();
    SPEECH_PrepareNames();
  }

  static void QueueSlam(int slot) {
    Speech_QueuePhrase(PhraseCode(kSlam, 7), slot, 0, 10, 65, 0, 2, 16);
  }

  std::optional<SteppedClock> clock_;
};

std::vector<float> Envelope(const Signal& signal) {
  std::vector<float> envelope;
  for (size_t at = 0; at + kFrame <= signal.size(); at += kFrame) {
    double energy = 0;
    for (int i = 0; i < kFrame; ++i) energy += signal[at + i] * signal[at + i];
    envelope.push_back(std::sqrt(energy / kFrame));
  }
  return envelope;
}

// Whether `part`, less its silence, is heard within `whole` sample for sample.
bool Contains(const Signal& whole, const Signal& part) {
  const auto loud = [](float level) { return level != 0; };
  const auto first = std::ranges::find_if(part, loud);
  const auto last = std::ranges::find_if(part.rbegin(), part.rend(), loud).base();
  if (first >= last) return false;
  const size_t length = last - first;
  for (size_t lag = 0; lag + length <= whole.size(); ++lag) {
    size_t i = 0;
    while (i < length && std::abs(whole[lag + i] - first[i]) < 1e-4f) ++i;
    if (i == length) return true;
  }
  return false;
}

// Audible is within some 30 dB of the commentary's loudness.
double SecondsAudible(const Signal& signal) {
  int frames = 0;
  for (const float level : Envelope(signal)) frames += level > 0.004;
  return frames / 100.0;
}

// The recording of a name, played by itself as the first speech channel plays it.
Signal NameAlone(const char* name) {
  std::vector<uint8_t> image = EntryOf(kNames, std::string(name) + ".dat");
  int bank = -1;
  EXPECT_GE(SNDbankadd(&bank, image), 0);
  SNDPLAYOPTS options;
  SND_setlowpass(SNDBANK_play(bank, 0, &options), 6500);
  const Signal heard = HearUntilQuiet();
  SNDBANK_remove(bank);
  return heard;
}

TEST_F(Speech, TheMatchsPlayersAreKnownByNameOrByNumber) {
  Start();
  const SpeechBankNames& names = SPEECH_BankNames(kPlayByPlayBank);
  EXPECT_EQ(names.project, kPlayByPlayBank);
  EXPECT_EQ(SPEECH_BankNames(kOneOnOneBank).project, -1);
  EXPECT_GE(names.names[0], 0);
  EXPECT_GE(names.names[1], 0);
  EXPECT_NE(names.names[0], names.names[1]);
  EXPECT_EQ(names.names[2], -1) << "an empty place in the roster";
  EXPECT_EQ(SPEECH_NameFlags(0, kPlayByPlayBank), 1);
  // Number 7, "00", and a name that the bank does not have: each by his number.
  for (const int slot : {1, 12, 13}) EXPECT_EQ(SPEECH_NameFlags(slot, kPlayByPlayBank), 0x22);
  EXPECT_EQ(SPEECH_NameFlags(names.names[1], kPlayByPlayBank), 0x22);
  EXPECT_GT(SPEECH_HeaderSize(), 24);
}

TEST_F(Speech, ASlamIsCalledWithTheScorersName) {
  Start();
  const Signal name = NameAlone(kNamed);
  EXPECT_THAT(SecondsAudible(name), testing::AllOf(Gt(0.3), Lt(1.5)));

  QueueSlam(0);
  const Signal line = HearUntilQuiet();
  EXPECT_THAT(SecondsAudible(line), testing::AllOf(Gt(SecondsAudible(name) + 0.5), Lt(6)));
  EXPECT_TRUE(Contains(line, name));
  EXPECT_THAT(mkdata::Peak(line), testing::AllOf(Gt(0.2), Lt(0.99)));
  EXPECT_FALSE(SPEECH_IsBusy());

  // Another player is another name: it is not in that line.
  QueueSlam(1);
  EXPECT_FALSE(Contains(HearUntilQuiet(), name));
}

TEST_F(Speech, MinorLinesGiveWayInAPeriodsLastSeconds) {
  Start();
  CURRENTBALL->state = kBallHeld;
  const auto pending = [](int clock, int phrase) {
    MATCHGLOBALS.gameclock = clock;
    SPCH_Reset();
    Speech_QueuePhrase(PhraseCode(phrase, 3), 0, 0, 10);
    return SPCH_Pending(0);
  };
  EXPECT_EQ(pending(120, kPass), 0);
  EXPECT_EQ(pending(120, kShot), 1);
  EXPECT_EQ(pending(180, kPass), 1);
  EXPECT_EQ(pending(0, kPass), 1);
  MATCHGLOBALS.stoppage = kDeadFoul;
  EXPECT_EQ(pending(120, kPass), 1);
}

TEST_F(Speech, WithoutItsVolumeTheCommentatorIsSilent) {
  GAMESETUP.speechvol = 0;
  Start();
  EXPECT_EQ(SPEECHFLAGS, kSpeechNone);
  EXPECT_EQ(SPEECH_BankNames(kPlayByPlayBank).project, -1);
  QueueSlam(0);
  EXPECT_EQ(SPCH_Pending(0), 0);
  EXPECT_EQ(mkdata::Peak(Hear(0.5)), 0);
}

TEST_F(Speech, StoppingWhileRecordingsLoadLeavesNothingAndSpeechGoesOn) {
  Start();
  for (int round = 0; round < 6; ++round) {
    QueueSlam(round % 2);
    // Stop at once, after the loads have started, and halfway through the line.
    Hear(round % 3 * 0.4, [] {});
    speech_update();
    SPEECH_StopAll();
    EXPECT_FALSE(SPEECH_IsBusy());
    Hear(1);  // what was mixed before the stop
    EXPECT_EQ(mkdata::Peak(Hear(0.5)), 0) << round;
    SPEECH_Reselect();
  }
  QueueSlam(0);
  EXPECT_GT(SecondsAudible(HearUntilQuiet()), 1);
}

// A phrase's name lies in one archive and its words in another: the second read must not wait
// for the first archive's entries to open, or a busy machine drops the phrase.
TEST_F(Speech, ReadsFromTwoArchivesAreQueuedTogether) {
  struct Read {
    std::vector<uint8_t> buffer = std::vector<uint8_t>(64);
    bool done = false;
  };
  std::array<Read, 2> reads;
  const auto done = [](std::span<uint8_t>, intptr_t value) {
    reinterpret_cast<Read*>(value)->done = true;
  };
  const char* const archives[] = {kNames, kWords};
  char entries[2][64];
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint8_t> bytes = LoadWhole(archives[i]);
    int index = 0;
    while (BIG_entryname(bytes, index, entries[i]) && !std::strstr(entries[i], ".dat")) ++index;
    ASSERT_TRUE(BIG_entryname(bytes, index, entries[i])) << archives[i];
  }
  // One after the other, as a phrase asks for them: the first is still opening.
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(sndasync_request(entries[i], 100, 0, reads[i].buffer, done,
                                 reinterpret_cast<intptr_t>(&reads[i]), archives[i]))
        << archives[i];
  for (int wait = 0; wait < 2000 && !(reads[0].done && reads[1].done); ++wait) {
    SYNCTASK_poll(0);
    THREAD_sleep(1);
  }
  EXPECT_TRUE(reads[0].done && reads[1].done);
  EXPECT_EQ(std::memcmp(reads[1].buffer.data(), "BNK", 3), 0);
  sndasync_shutdown();
}

// The clock of the game's sound tests, and the freeing of the speech buffers, wait on
// `sndasync_busy`: a read that ends while another is on its way must leave it busy.
TEST_F(Speech, AReadThatEndsLeavesTheOthersBusy) {
  struct Read {
    std::vector<uint8_t> buffer = std::vector<uint8_t>(64);
    const char* archive;
    char entry[64] = {};
    bool done = false;
  };
  std::array<Read, 2> reads = {Read{.archive = kNames}, Read{.archive = kWords}};
  for (Read& read : reads) {
    const std::vector<uint8_t> bytes = LoadWhole(read.archive);
    int index = 0;
    while (BIG_entryname(bytes, index, read.entry) && !std::strstr(read.entry, ".dat")) ++index;
    ASSERT_TRUE(BIG_entryname(bytes, index, read.entry)) << read.archive;
  }
  static Read* second;
  second = &reads[1];
  // The second is asked for as the first arrives, so it is still opening when the first closes.
  const auto first_done = [](std::span<uint8_t>, intptr_t value) {
    reinterpret_cast<Read*>(value)->done = true;
    const auto second_done = [](std::span<uint8_t>, intptr_t) { second->done = true; };
    EXPECT_TRUE(
        sndasync_request(second->entry, 100, 0, second->buffer, second_done, 0, second->archive));
  };
  ASSERT_TRUE(sndasync_request(reads[0].entry, 100, 0, reads[0].buffer, first_done,
                               reinterpret_cast<intptr_t>(&reads[0]), reads[0].archive));
  for (int wait = 0; wait < 2000 && !reads[0].done; ++wait) {
    SYNCTASK_poll(0);
    THREAD_sleep(1);
  }
  ASSERT_TRUE(reads[0].done);
  EXPECT_TRUE(sndasync_busy()) << "the second read is on its way";
  for (int wait = 0; wait < 2000 && !reads[1].done; ++wait) {
    SYNCTASK_poll(0);
    THREAD_sleep(1);
  }
  EXPECT_TRUE(reads[1].done);
  EXPECT_FALSE(sndasync_busy());
  sndasync_shutdown();
}

TEST_F(Speech, ANewMatchOfTheSameTeamsKeepsItsBanks) {
  Start();
  const int name = SPEECH_BankNames(kPlayByPlayBank).names[0];
  SPEECH_StartMatch();
  EXPECT_EQ(SPEECH_BankNames(kPlayByPlayBank).names[0], name);
  MATCHSETUP.away_team.TEAMNUM = 5;
  SPEECH_StartMatch();
  EXPECT_EQ(SPEECH_BankNames(kPlayByPlayBank).project, -1) << "its names are not yet prepared";
}

TEST_F(Speech, TheOneOnOneAnnouncerSaysWhoHasTheBall) {
  GAMESETUP.oneonone = 1;
  Start();
  EXPECT_EQ(SPEECHFLAGS, kSpeechOneOnOne);
  EXPECT_EQ(SPEECH_BankNames(kOneOnOneBank).project, kOneOnOneBank);
  // The check, said of the champ.
  Speech_QueuePhrase(PhraseCode(0, 1), 16);
  EXPECT_GT(SecondsAudible(HearUntilQuiet()), 0.8);
}

class Sequencer : public Speech {
 protected:
  Sequencer() {
    banksequencer_init();
    SND_addtickcallback(banksequencer_tick);
    for (auto& image : images) image = EntryOf(kNames, "num07.dat");
  }
  ~Sequencer() override {
    banksequencer_reset();
    SND_removetickcallback(banksequencer_tick);
  }

  std::array<std::vector<uint8_t>, 36> images;
};

TEST_F(Sequencer, HoldsThirtyFiveEntriesAndStartsOnlyWhatIsQueued) {
  EXPECT_EQ(banksequencer_play(1, 127, 0, -1), kSequencerNotQueued);
  EXPECT_EQ(banksequencer_add(images[0], 4, 0, 0, 0), kSequencerBadChannel);
  for (int i = 0; i < kSequencerEntries; ++i)
    EXPECT_EQ(banksequencer_add(images[i], 1, 0, 0, 0), i);
  EXPECT_EQ(banksequencer_add(images[35], 1, 0, 0, 0), kSequencerFull);
  EXPECT_EQ(banksequencer_status(1), kSequencerQueued);
  EXPECT_EQ(banksequencer_remove(3, 1), 1);
  EXPECT_EQ(banksequencer_add(images[35], 1, 7, 254, 0), kSequencerEntries - 1);
  EXPECT_EQ(banksequencer_project(1), 7);
  EXPECT_EQ(banksequencer_cleanup(1), 1);
  EXPECT_EQ(banksequencer_status(1), kSequencerEmpty);
}

std::atomic<int> g_ticks = 0;
std::atomic<int> g_startTick = -1;

TEST_F(Sequencer, WaitsItsDelayPlaysInTurnAndSkipsWhatIsTooLate) {
  // The service ticks of the mixer, and the first in which the channel plays.
  SND_addtickcallback([] {
    ++g_ticks;
    if (g_startTick < 0 && banksequencer_status(0) == kSequencerPlaying)
      g_startTick = g_ticks.load();
  });
  banksequencer_add(images[0], 0, 0, 0, 0);
  banksequencer_add(images[1], 0, 0, 254, 0);
  SND_lock();
  banksequencer_play(0, 127, 100, -1);
  const int asked = g_ticks;
  SND_unlock();
  Signal heard;
  while ((banksequencer_status(0) != kSequencerEmpty || !EndsInSilence(heard, 1)) &&
         heard.size() < 10u * kRate) {
    const Signal more = Hear(0.05, banksequencer_service);
    heard.insert(heard.end(), more.begin(), more.end());
  }
  EXPECT_NEAR(g_startTick - asked, 100, 2) << "a delay of 100 service ticks";
  EXPECT_NEAR(SecondsAudible(heard), 2 * SecondsAudible(NameAlone("num07")), 0.1)
      << "one after the other";

  // A deadline that has passed before the entry starts: nothing is heard.
  banksequencer_add(images[2], 0, 0, 254, 1);
  Hear(1.2);
  banksequencer_play(0, 127, 0, -1);
  EXPECT_EQ(mkdata::Peak(Hear(1.5, banksequencer_service)), 0);
}

}  // namespace
