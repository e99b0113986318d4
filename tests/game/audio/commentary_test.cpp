// The commentators and the arena's jingles: what each event makes them ask for, and a played match
// whose mixed sound holds the basket line with the scorer's name.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "game/audio/commentary/announcer.h"
#include "game/audio/commentary/colour.h"
#include "game/audio/commentary/play_by_play.h"
#include "game/audio/court_sound.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/audio/jingle_cues.h"
#include "game/audio/jingles.h"
#include "game/audio/match_effects.h"
#include "game/audio/music.h"
#include "game/audio/sound_manager.h"
#include "game/audio/speech/phrase_queue.h"
#include "game/audio/speech/speech_banks.h"
#include "game/input/user_input.h"
#include "game/match/events/match_events.h"
#include "game/match/made_up_teams.h"
#include "game/match/simulation.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/commentary_stats.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/replay.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "mkdata/synth/signal.h"
#include "platform/speakers.h"
#include "sound/bank.h"
#include "sound/sound.h"
#include "sound/speech.h"
#include "stepped_clock.h"
#include "support/game_fixture.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/loading/whole_file.h"

namespace {

using mkdata::Signal;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr int kRate = 22050;
constexpr char kNames[] = "C:\\GAME\\demo\\playspch\\english\\plyrdata.viv";

std::vector<uint8_t> LoadWhole(const char* path) {
  auto* const block = static_cast<uint8_t*>(FILE_loadatomicq(path, MEM_defaultflags));
  std::vector<uint8_t> bytes(block, block + (block ? MEM_blocksize(block) : 0));
  MEM_free(block);
  return bytes;
}

// The players whom the commentator knows by name.
std::vector<std::string> BankNames() {
  const std::vector<uint8_t> archive = LoadWhole(kNames);
  std::vector<std::string> names;
  for (int i = 0; i < BIG_entrycount(archive); ++i) {
    char entry[64];
    if (!BIG_entryname(archive, i, entry) || std::strncmp(entry, "num", 3) == 0) continue;
    *std::strrchr(entry, '.') = 0;
    names.push_back(entry);
  }
  return names;
}

// The speech and the library for `seconds`, as the match loop keeps them between its ticks.
size_t heard_so_far = 0;
void Serve(SteppedClock& clock, Signal& heard, double seconds) {
  speech_update();
  SND_service();
  SYNCTASK_poll(0);
  const Signal more = clock.Run(seconds);
  heard.insert(heard.end(), more.begin(), more.end());
  heard_so_far = heard.size();
}

// A name's recording alone, as speech channel 0 plays it, from its first sound to its last.
Signal NameAlone(SteppedClock& clock, const std::string& name) {
  const std::vector<uint8_t> archive = LoadWhole(kNames);
  const std::span<const uint8_t> data = BIG_entrydata(archive, (name + ".dat").c_str());
  std::vector<uint8_t> image(data.begin(), data.end());
  int bank = -1;
  EXPECT_GE(SNDbankadd(&bank, image), 0) << name;
  SNDPLAYOPTS options;
  SND_setlowpass(SNDBANK_play(bank, 0, &options), 6500);
  Signal heard;
  const auto quiet_tail = [&] {
    const size_t tail = kRate / 4;
    return heard.size() > tail &&
           std::any_of(heard.begin(), heard.end(), [](float v) { return v; }) &&
           std::all_of(heard.end() - tail, heard.end(), [](float v) { return v == 0; });
  };
  while (!quiet_tail() && heard.size() < 3u * kRate) Serve(clock, heard, 1.0 / 60);
  SNDBANK_remove(bank);
  while (!heard.empty() && heard.back() == 0) heard.pop_back();
  heard.erase(heard.begin(), std::ranges::find_if(heard, [](float v) { return v != 0; }));
  return heard;
}

// In place; the size is a power of two.
void Transform(std::vector<std::complex<double>>& values, bool inverse) {
  const size_t n = values.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(values[i], values[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const double angle = (inverse ? 2 : -2) * std::numbers::pi / static_cast<double>(length);
    const std::complex<double> turn(std::cos(angle), std::sin(angle));
    for (size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < length / 2; ++k, w *= turn) {
        const std::complex<double> even = values[start + k];
        const std::complex<double> odd = values[start + k + length / 2] * w;
        values[start + k] = even + odd;
        values[start + k + length / 2] = even - odd;
      }
    }
  }
}

// How well `part` is heard somewhere in `whole` over the crowd and the effects: the best
// correlation of the samples at any lag.
double BestMatch(const Signal& whole, const Signal& part) {
  if (part.empty() || whole.size() < part.size()) return 0;
  size_t n = 1;
  while (n < whole.size() + part.size()) n <<= 1;
  std::vector<std::complex<double>> w(n), p(n);
  std::ranges::copy(whole, w.begin());
  std::ranges::copy(part, p.begin());
  Transform(w, false);
  Transform(p, false);
  for (size_t i = 0; i < n; ++i) w[i] *= std::conj(p[i]);
  Transform(w, true);  // w[lag] is now n times the sum of whole[lag + i] * part[i]

  double part_energy = 0;
  for (const float v : part) part_energy += v * v;
  std::vector<double> energy_before(whole.size() + 1);  // of whole[0, i)
  for (size_t i = 0; i < whole.size(); ++i)
    energy_before[i + 1] = energy_before[i] + whole[i] * whole[i];
  double best = 0;
  for (size_t lag = 0; lag + part.size() <= whole.size(); ++lag) {
    const double energy = energy_before[lag + part.size()] - energy_before[lag];
    if (energy > 1e-9 && part_energy > 0)
      best = std::max(best, w[lag].real() / n / std::sqrt(energy * part_energy));
  }
  return best;
}

// The phrases that wait on a speech channel, most important first; they are taken.
std::vector<int> phrases;
std::vector<int> TakePhrases(int channel = 0) {
  phrases.clear();
  SPCH_SetAcceptFilter([](const SPCHREQUEST& request) {
    phrases.push_back(request[0] & 0x1FFF);
    return false;
  });
  SPCH_NextRequest(channel);
  SPCH_SetAcceptFilter(nullptr);
  return phrases;
}

// With KOV_SOUND=DIR, what a test heard is kept there as a WAV file.
void KeepSound(const char* file, const Signal& signal) {
  const char* folder = std::getenv("KOV_SOUND");
  if (!folder) return;
  std::FILE* out = std::fopen((std::string(folder) + "/" + file).c_str(), "wb");
  if (!out) return;
  const auto word = [&](uint32_t value, int bytes) { std::fwrite(&value, bytes, 1, out); };
  const uint32_t data = signal.size() * 2;
  std::fwrite("RIFF", 4, 1, out), word(36 + data, 4), std::fwrite("WAVEfmt ", 8, 1, out);
  word(16, 4), word(1, 2), word(1, 2), word(kRate, 4), word(kRate * 2, 4), word(2, 2), word(16, 2);
  std::fwrite("data", 4, 1, out), word(data, 4);
  for (const float level : signal)
    word(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(level, -1.0f, 1.0f) * 32767)), 2);
  std::fclose(out);
}

class Commentary : public GameTest {
 protected:
  Commentary() {
    SetUpMatch();
    GAMESETUP.speechvol = GAMESETUP.colourspeechvol = GAMESETUP.arenaspeechvol = kFullVolume;
    GAMESETUP.sfxvol = GAMESETUP.crowdvol = GAMESETUP.musicvol = kFullVolume;
    GAMESETUP.mode = kModeExhibition;
    EXPECT_GE(Sound_Init(), 0);
    platform::ListenToSound();
  }

  ~Commentary() override {
    MATCHEVENT_SetListener(nullptr);
    HOOKS_Views() = {};
    SPEECH_EndMatch();
    CROWDSND_Stop();
    Sound_FreeFxBank();
    Sound_FreeCrowdBank();
    Sound_FreeBanks(kCourtBank);
    Sound_Shutdown();
  }

  // The match's sound as its entry loads it, and the match itself.
  static void EnterMatch() {
    Sound_LoadBanks(kCourtBank);
    Sound_SetReverbSet();
    Sound_LoadCrowdBank();
    Sound_LoadFxBank();
    SPEECH_StartMatch();
    SPEECH_PrepareNames();
    MATCH_Setup();
  }

  // A match stands still at a given moment, for one event.
  static void Moment(int period, int clock, int home, int away) {
    MATCHGLOBALS.period = static_cast<int16_t>(period);
    MATCHGLOBALS.gameclock = clock;
    TEAMRECS[0].score = static_cast<int16_t>(home);
    TEAMRECS[1].score = static_cast<int16_t>(away);
    MATCHGLOBALS.stoppage = kLiveBall;
    MATCHGLOBALS.crowdlevel = 0;
  }
};

struct PriorityCase {
  int type, project, period, clock, home, away;
  int least, most;  // of the class
};

TEST_F(Commentary, APhrasesExcitementFollowsTheClockTheScoreAndTheBank) {
  MATCH_Setup();
  const int length = MATCHGLOBALS.periodlength;
  const PriorityCase cases[] = {
      // The first minute of a match is calm whatever the draw.
      {7, 0, 0, length - 500, 0, 0, 9, 9},
      // Thirty seconds left in the fourth, a two-point game: the table says 150.
      {1, 0, 3, 1800, 80, 78, 18, 20},
      {5, 0, 3, 1800, 80, 78, 18, 20},
      // A blow-out in the fourth is routine again.
      {1, 0, 3, 1800, 100, 70, 9, 10},
      {7, -1, 3, 1800, 80, 78, 10, 10},
      {7, 3, 3, 1800, 80, 78, 9, 9},
      {7, 4, 0, length, 0, 0, 18, 18},
  };
  for (const PriorityCase& c : cases) {
    for (int draw = 0; draw < 8; ++draw) {
      Moment(c.period, c.clock, c.home, c.away);
      MATCHGLOBALS.periodstart = length;
      const int value = COMMENTARY_Priority(c.type, 0, 0, c.project);
      EXPECT_GE(value, c.least) << c.type << " in period " << c.period;
      EXPECT_LE(value, c.most) << c.type << " in period " << c.period;
    }
  }
  // The colour bank takes the play-by-play's last excitement once.
  Moment(3, 1800, 80, 78);
  MATCHGLOBALS.crowdlevel = 120;
  COMMENTARY_Priority(1, 0, 0, 0);
  EXPECT_EQ(COMMENTARY_Priority(90, 0, 0, 1), 32);
  EXPECT_EQ(PBP_State().excitement, -1);
}

TEST_F(Commentary, TheZonesOfTheCourtAndTheBallsPathAreWordsOfTheLine) {
  EXPECT_EQ(PBP_ShotZone(334, 0), 0x1 | 0x2 | 0x4);
  EXPECT_EQ(PBP_ShotZone(0, 0), 0x8);
  EXPECT_EQ(PBP_ShotZone(360, -150), 0x500 | 0x2800 | 0x20000);
  EXPECT_EQ(PBP_ShotZone(-500, 300), 0x40000);
  EXPECT_THAT((std::vector{PBP_ContactClass(-1), PBP_ContactClass(50), PBP_ContactClass(51),
                           PBP_ContactClass(700), PBP_ContactClass(701)}),
              ElementsAre(0, 16, 3, 5, 9));
  EXPECT_EQ(PBP_CountBit(0), 0);
  EXPECT_EQ(PBP_CountBit(7), 64);
  EXPECT_EQ(PBP_CountBit(8), 0);
}

TEST_F(Commentary, AShotAtTheRimIsCalledOnlyAtItsResult) {
  EnterMatch();
  ACTOR& shooter = *ACTOR_Object(2);
  const auto shoot_from = [&](int x) {
    PBP_ResetPeriod();
    SPCH_Reset();
    Moment(1, 20000, 10, 10);
    MATCHGLOBALS.periodover = 0;
    shooter.pos[0] = x * 256 * (TEAMRECS[0].direction < 0 ? -1 : 1);
    shooter.pos[1] = 0;
    Event_ShotAttempt(2, 1);
    Event_Slam(0, 2);
    return TakePhrases();
  };
  EXPECT_THAT(shoot_from(150), ElementsAre(5)) << "a jump shot from the elbow";
  EXPECT_THAT(shoot_from(320), IsEmpty()) << "within four feet";
  CURRENTBALL->scorestate = kScoreTwo;
  Event_ShotScored(0, 2, 2);
  EXPECT_THAT(TakePhrases(), ElementsAre(7));
  // A dunk is called as a slam.
  SPCH_Reset();
  Event_ShotAttempt(2, 2);
  Event_Slam(2, 2);
  Event_ShotScored(0, 2, 2);
  EXPECT_THAT(TakePhrases(), ElementsAre(9));
}

// A pass is called while the ball goes round; near the basket the line waits for what comes.
TEST_F(Commentary, APassIsCalledAwayFromTheBasketAndWaitsNearIt) {
  EnterMatch();
  const int dir = TEAMRECS[0].direction < 0 ? -1 : 1;
  const auto pass_at = [&](int x) {
    SPCH_Reset();
    Moment(1, 20000, 10, 10);
    MATCHGLOBALS.periodover = 0;
    CURRENTBALL->possession = 0;
    CURRENTBALL->actor->pos[0] = x * 256 * dir;
    CURRENTBALL->actor->pos[1] = 0;
    ACTOR_Object(1)->pos[0] = ACTOR_Object(3)->pos[0] = x * 256 * dir;
    PBP_ProximityTick();
    Event_PassCommentary(213, 3, 1);
    Event_GotPass(3);
    return TakePhrases();
  };
  EXPECT_THAT(pass_at(100), ElementsAre(28, 27)) << "at the top of the key";
  EXPECT_THAT(pass_at(320), IsEmpty()) << "under the basket";
  EXPECT_THAT(pass_at(0), ElementsAre(28, 27)) << "at half court";
}

TEST_F(Commentary, AFoulClearsTheLineAndSilencesTheShotsResult) {
  EnterMatch();
  ACTOR& shooter = *ACTOR_Object(7);
  Moment(1, 20000, 10, 10);
  shooter.pos[0] = 150 * 256 * (TEAMRECS[1].direction < 0 ? -1 : 1);
  Event_ShotAttempt(7, 1);
  Event_Slam(0, 7);
  ASSERT_EQ(SPCH_Pending(0), 1);
  CURRENTBALL->scorestate = kScoreNone;
  Event_Foul(kRulingDefensiveFoul, 2);
  EXPECT_THAT(TakePhrases(), UnorderedElementsAre(22, 23))
      << "the shot's line is dropped; the foul and his count are said";
  // A shot made at once is not said; after the silence it is.
  Event_ShotAttempt(7, 1);
  Event_Slam(0, 7);
  SPCH_Reset();
  Event_ShotScored(1, 7, 2);
  EXPECT_EQ(SPCH_Pending(0), 0);
  MATCHGLOBALS.tick += 1081;
  Event_ShotAttempt(7, 1);
  Event_Slam(0, 7);
  SPCH_Reset();
  Event_ShotScored(1, 7, 2);
  EXPECT_THAT(TakePhrases(), ElementsAre(7));
}

TEST_F(Commentary, APlayerNamedAgainSoonIsNotNamed) {
  EnterMatch();
  const int event = SPCH_EventId(0, 7);
  MATCHGLOBALS.stoppage = kLiveBall;
  EXPECT_EQ(PBP_QueryCallback(event, 1, 3), 1);
  PBP_NotifyCallback(event, 1, 3);
  EXPECT_EQ(PBP_QueryCallback(event, 1, 3), 0);
  EXPECT_EQ(PBP_QueryCallback(event, 1, 4), 1) << "another player";
  MATCHGLOBALS.tick += 961;
  MATCHGLOBALS.stoppage = kDeadFoul;
  EXPECT_EQ(PBP_QueryCallback(event, 1, 3), 0) << "not while play is stopped";
  MATCHGLOBALS.stoppage = kLiveBall;
  EXPECT_EQ(PBP_QueryCallback(event, 1, 3), 1);
}

TEST_F(Commentary, JinglesWaitTheirTurnAndRest) {
  EnterMatch();
  Ditty_Init();
  Moment(1, 20000, 10, 10);
  MATCHGLOBALS.situation = kSituationNone;
  JINGLE_Reset();
  const JingleCue& cue = JINGLE_State();

  // The inbound's cue plays a second later, and another of its kind is refused meanwhile.
  EXPECT_EQ(JINGLE_Cue(kDittyFirstList, kJingleInbound, 3), 0);
  EXPECT_EQ(JINGLE_Cue(kDittyFirstList, kJingleTimeout, 3), -1);
  for (int tick = 0; tick < 59; ++tick) JINGLE_Tick();
  EXPECT_EQ(cue.delay, 1);
  JINGLE_Tick();
  EXPECT_EQ(cue.delay, 0) << "it plays";
  Sound_Pause();
  EXPECT_EQ(cue.type, 0);
  EXPECT_EQ(cue.delay, -1);
  Sound_Resume();

  // The visitors' run brings a short cue, then the arena rests.
  TEAMRECS[1].run = 8;
  CURRENTBALL->holder = 6;
  JINGLE_MomentumCheck();
  EXPECT_EQ(cue.type, kJingleVisitorsRun);
  EXPECT_EQ(cue.hold, 540);
  CURRENTBALL->holder = 1;
  JINGLE_Tick();
  EXPECT_EQ(cue.type, 0) << "a home player has the ball";
  for (int tick = 0; tick < 2100; ++tick) {
    JINGLE_Tick();
    ASSERT_EQ(cue.type, 0) << tick;
  }
  for (int tick = 0; tick < 200 && cue.type == 0; ++tick) JINGLE_Tick();
  EXPECT_NE(cue.type, 0) << "the run still goes on";

  for (int16_t* mode : {&GAMESETUP.oneonone, &GAMESETUP.practice, &GAMESETUP.threepoint}) {
    JINGLE_Reset();
    *mode = 1;
    EXPECT_EQ(JINGLE_Cue(kDittyLateLists, kJingleTimeout, 3), -1);
    *mode = 0;
  }
}

TEST_F(Commentary, TheColourVoiceKnowsOnlyTheFiguresThatAreKept) {
  MATCH_Setup();
  BOXSCORE[14].value[kBoxScoreGame][kStatFieldGoalsMade] = 3;
  BOXSCORE[14].value[kBoxScoreGame][kStatFieldGoalsAttempted] = 4;
  EXPECT_EQ(ColourStat_PlayerPct(14, 0, kScopeGame), 75);
  EXPECT_EQ(ColourStat_PlayerPct(14, 1, kScopeGame), -1) << "no three tried";
  EXPECT_EQ(ColourStat_Player(14, 9, kScopeGame), -1) << "no such code";
  EXPECT_EQ(ColourStat_Team(1, kColourGoals, kScopeGame), 3);
  CommentaryStats season = {};
  season.points.players[14] = 321;
  CommentaryStatBlocks.season = &season;
  for (const uint8_t mode : {kModeSeason, kModeThreePoint, kModePractice, kModeOneOnOne}) {
    GAMESETUP.mode = mode;
    EXPECT_EQ(ColourStat_Player(14, kColourPoints, kScopeSeason), mode == kModeSeason ? 321 : -1)
        << int(mode);
  }
  CommentaryStatBlocks.season = nullptr;
  EXPECT_EQ(ColourStat_Player(14, kColourPoints, kScopePlayoffs), -1) << "a table not loaded";
}

TEST_F(Commentary, ADoubleDoubleTakesThePlaceOfTheOtherRemarksAndTheTeamsAreComparedOnce) {
  EnterMatch();
  Moment(2, 20000, 50, 50);
  int16_t* line = BOXSCORE[3].value[kBoxScoreGame];
  line[kStatPoints] = 14;
  line[kStatRebounds] = 10;
  SPCH_Reset();
  ColourComment_OnRebound(3, PBP_TeamSpeechId(0), false);
  EXPECT_THAT(TakePhrases(), ElementsAre(76));
  line[kStatRebounds] = 12;
  ColourComment_OnRebound(3, PBP_TeamSpeechId(0), false);
  EXPECT_THAT(TakePhrases(), ElementsAre(103)) << "twelve boards, said once";
  ColourComment_OnRebound(3, PBP_TeamSpeechId(0), false);
  EXPECT_THAT(TakePhrases(), IsEmpty());

  ColourComment_Reset();
  Moment(0, MATCHGLOBALS.periodstart - 600, 2, 0);
  ColourComment_OnPass();
  EXPECT_THAT(TakePhrases(), ElementsAre(133));
  ColourComment_OnPass();
  EXPECT_THAT(TakePhrases(), IsEmpty());
  ColourComment_Reset();
  Moment(0, MATCHGLOBALS.periodstart - 7300, 2, 0);
  ColourComment_OnPass();
  EXPECT_THAT(TakePhrases(), IsEmpty()) << "too late in the first period";
}

struct SpeakerCase {
  int first, second;
  int words[2];
};

TEST_F(Commentary, TheOneOnOneAnnouncerKnowsWhoIsWhoAndCallsTheScore) {
  const SpeakerCase speakers[] = {
      {101, 202, {1, 16}}, {765, 350, {16, 1}},  {350, 765, {1, 16}},
      {350, 350, {1, 1}},  {765, 765, {16, 16}}, {101, 101, {16, 16}},
  };
  for (const SpeakerCase& c : speakers) {
    GAMESETUP.oneononeplr1 = static_cast<int16_t>(c.first);
    GAMESETUP.oneononeplr2 = static_cast<int16_t>(c.second);
    Announce_Init();
    EXPECT_THAT(Announce_State().words, ElementsAre(c.words[0], c.words[1]))
        << c.first << " and " << c.second;
  }

  GAMESETUP.oneonone = 1;
  GAMESETUP.ptstowin = 11;
  SPEECH_StartMatch();
  SPEECH_PrepareNames();
  const auto check = [](int home, int away) {
    TEAMRECS[0].score = static_cast<int16_t>(home);
    TEAMRECS[1].score = static_cast<int16_t>(away);
    CURRENTBALL->possession = 0;
    SPCH_Reset();
    Announce_Check(true);
    return TakePhrases(3);
  };
  EXPECT_THAT(check(10, 8), ElementsAre(19)) << "one from the win";
  const uint32_t before = GAMESETUP.seed2;
  EXPECT_THAT(check(2, 1), ElementsAre(0));
  EXPECT_NE(GAMESETUP.seed2, before) << "the draw is made";
}

// A match plays on, ticked with its heard sound, and that sound is heard. A home basket plays the
// basket's effect, raises the crowd and is called with the scorer's name. Some basket lines have
// no name, and the commentators leave out a name that they have just said, so the test listens to
// the speech too: a home field goal of the first quarter must be called with the scorer's name,
// and whenever a basket line names him, his name must be heard in the mix right after it. Which
// lines are said follows the sound's random numbers, which the match's start seeds from the timer,
// and so the stepped clock makes them the same in every run; the match goes on until a basket is
// called, for a quarter at most.
struct HomeBasket {
  int slot;         // the scorer's place in the home roster
  size_t heard_at;  // where its sound begins in what was heard
  bool effect;
};
struct NameCall {
  int phrase;
  int sample;       // the name's recording
  size_t heard_at;  // what had been heard when the line began
};
std::vector<HomeBasket> home_baskets;
std::vector<NameCall> name_calls;
bool home_scored = false;
int home_scorer = -1;

TEST_F(Commentary, AHomeBasketInAPlayedMatchIsCalledWithTheScorersName) {
  SteppedClock clock;
  const std::vector<std::string> names = BankNames();
  ASSERT_GE(names.size(), 14u);
  for (int i = 0; i < 12; ++i) {
    SEPLAYER& player = MATCHSETUP.home.players[i];
    std::strncpy(player.NAME, names[i].c_str(), sizeof player.NAME - 1);
    player.ISROM = 1;
  }
  const std::string stranger = names[13];  // on neither side
  std::vector<Signal> alone;
  for (int i = 0; i < 12; ++i) alone.push_back(NameAlone(clock, names[i]));
  const Signal stranger_alone = NameAlone(clock, stranger);
  EnterMatch();
  home_baskets.clear();
  name_calls.clear();
  MATCHEVENT_SetListener([](MatchEvent event, int side, int player, int points) {
    if (event == kEventShotScored && side == 0 && points >= 2) {
      home_scored = true;
      home_scorer = player;
    }
  });
  // The commentator is told of each name as its line begins.
  SPCH_SetEventCallbacks(PBP_QueryCallback, [](int event, int condition, int value) {
    PBP_NotifyCallback(event, condition, value);
    int project, phrase;
    SPCH_SplitEventId(event, &project, &phrase);
    if (condition == 1) name_calls.push_back({phrase, value, heard_so_far});
  });

  // A basket line comes within its three seconds or not at all; its name follows within five.
  constexpr size_t kLineWithin = 7 * kRate / 2;
  constexpr size_t kNameWithin = 5 * kRate;
  constexpr int kBasketLine = 7, kSlamLine = 9;
  Signal heard;
  size_t judged = 0;
  int called = 0;
  const auto judge = [&] {
    const HomeBasket& basket = home_baskets[judged++];
    EXPECT_TRUE(basket.effect) << "the basket's effect, home basket " << judged;
    const int sample = SPEECH_BankNames(kPlayByPlayBank).names[basket.slot];
    const auto call = std::ranges::find_if(name_calls, [&](const NameCall& c) {
      return (c.phrase == kBasketLine || c.phrase == kSlamLine) && c.sample == sample &&
             c.heard_at >= basket.heard_at && c.heard_at < basket.heard_at + kLineWithin;
    });
    if (call == name_calls.end()) return;
    ++called;
    const Signal after(heard.begin() + call->heard_at,
                       heard.begin() + std::min(heard.size(), call->heard_at + kNameWithin));
    // Under the crowd the name's samples still stand out of the mix.
    const double match = BestMatch(after, alone[basket.slot]);
    const double stranger_match = BestMatch(after, stranger_alone);
    EXPECT_GT(match, 0.35) << names[basket.slot] << " called in line " << call->phrase
                           << " of home basket " << judged;
    EXPECT_LT(stranger_match, match - 0.2) << stranger;
    KeepSound("basket.wav", after);
    KeepSound("name.wav", alone[basket.slot]);
  };
  const MatchInput idle[kMatchUsers] = {};
  for (int tick = 0; tick < 60 * 720 && called == 0; ++tick) {
    REPLAYDATA.effectmask = 0;
    home_scored = false;
    MATCH_Tick(idle);
    if (home_scored) {
      const ACTOR* scorer = ACTOR_Object(home_scorer);
      ASSERT_TRUE(scorer && scorer->player) << "no scorer";
      const auto named = std::ranges::find(names, scorer->player->NAME);
      ASSERT_TRUE(named < names.begin() + 12) << scorer->player->NAME << " is not on the home side";
      home_baskets.push_back({static_cast<int>(named - names.begin()), heard.size(),
                              (REPLAYDATA.effectmask & 1 << 4) != 0});
    }
    Serve(clock, heard, 1.0 / 60);
    if (judged < home_baskets.size() &&
        heard.size() >= home_baskets[judged].heard_at + kLineWithin + kNameWithin)
      judge();
  }
  MATCHEVENT_SetListener(nullptr);
  ASSERT_FALSE(home_baskets.empty()) << "no home field goal in a quarter";
  EXPECT_EQ(called, 1) << "none of " << judged << " home baskets called with the scorer's name";
  const auto clipped = std::ranges::count_if(heard, [](float v) { return std::abs(v) >= 0.998f; });
  EXPECT_LT(clipped, static_cast<long>(heard.size() / 10000))
      << "the mix seldom reaches full scale";
}

}  // namespace
