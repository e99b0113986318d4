// What the running game sends to the speakers. Most tests put a steady tone in the song's place, in
// which any gap, jump or change of level shows.

#include <algorithm>
#include <numbers>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "game/audio/court_sound.h"
#include "game/audio/jingles.h"
#include "game/audio/music.h"
#include "game/audio/sound_manager.h"
#include "game/audio/speech/speech_banks.h"
#include "game/driver/game_run.h"
#include "game/frontend/display_mode.h"
#include "game/frontend/layout/popup.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/teams.h"
#include "game/shell/movie_player.h"
#include "game/shell/sound_setup.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "layouts/options.h"
#include "mkdata/formats/sound_files.h"
#include "platform/speakers.h"
#include "sound/sound.h"
#include "vaun/core/timing/timer.h"

namespace {

namespace fs = std::filesystem;
using mkdata::Samples;
using mkdata::Signal;

constexpr int kPeriod = 50;         // of the tone, in samples
constexpr double kAudible = 0.005;  // some 46 dB below full scale
// The loudest moment of a click or a chime at the full effects volume is well above it: the front
// end is made as loud as a match in play, some 30 dB RMS below full scale.
constexpr double kClickPeak = 0.03;
constexpr char kSongPath[] = "demo/songs/song001.asf";

void InstallTone(const char* path, double seconds) {
  Signal tone(Samples(seconds));
  for (size_t at = 0; at < tone.size(); ++at)
    tone[at] = 0.5 * std::sin(2 * std::numbers::pi * at / kPeriod);
  InstallGame();
  WriteScratchFile(path, mkdata::StreamFile({tone, tone}));
}

// Adds what the left speaker has played since the last call.
void Hear(Signal& heard) {
  for (const platform::SoundFrame frame : platform::TakeHeardSound())
    heard.push_back(frame.left / 32768.0f);
}

void HearMore(Signal& heard, double seconds) {
  const size_t wanted = heard.size() + Samples(seconds);
  player::WaitUntil("more sound", [&] {
    Hear(heard);
    return heard.size() >= wanted;
  });
}

// Begins once all that was mixed before has been played.
Signal Record(double seconds) {
  platform::ListenToSound();
  platform::TakeHeardSound();
  Signal heard;
  HearMore(heard, 0.5);
  heard.clear();
  HearMore(heard, seconds);
  return heard;
}

double Level() { return mkdata::Peak(Record(0.1)); }

void WaitForSound() {
  player::WaitUntil("sound", [] { return Level() > kAudible; });
}

void WaitForSilence() {
  player::WaitUntil("silence", [] { return Level() == 0; });
}

// The screen's own sounds have ended by then.
void WaitForTone() {
  WaitForSound();
  Record(0.5);
}

int CountBreaks(const Signal& tone) {
  int breaks = 0;
  for (size_t at = 0; at + 2 * kPeriod <= tone.size(); at += kPeriod) {
    Signal cycle(&tone[at], &tone[at + kPeriod]);
    const double level = mkdata::Peak(cycle);
    for (int i = 0; i < kPeriod; ++i) cycle[i] -= tone[at + kPeriod + i];
    breaks += level < kAudible || mkdata::Peak(cycle) > level / 10;
  }
  return breaks;
}

void SetMusicVolume(int volume) {
  player::OnWindowThread([volume] {
    GAMESETUP.musicvol = volume;
    Music_ApplyVolume();
  });
}

// The peak of a dialog's chime, and of its button's click.
std::pair<double, double> DialogLevels(int volume) {
  Signal opening = Record(0);
  player::OnWindowThread([volume] {
    GAMESETUP.sfxvol = volume;
    POPUP_Show(kPopupYesNo, /*fade=*/false, nullptr, 1, "Sure?");
  });
  player::WaitUntilIdle();
  HearMore(opening, 1.5);
  Signal click;
  player::Click(kPopupNo);
  HearMore(click, 1.5);
  return {mkdata::Peak(opening), mkdata::Peak(click)};
}

TEST(Music, OurSongPlaysOnGameSetupWithoutClipping) {
  Play({}, [] {
    WaitForSound();
    EXPECT_TRUE(Music_IsSongPlaying(0));
    SetMusicVolume(kFullVolume);
    EXPECT_THAT(mkdata::Peak(Record(4)), testing::AllOf(testing::Gt(0.1), testing::Lt(0.9)));
  });
}

TEST(Music, ComesRoundWithoutASeam) {
  InstallTone(kSongPath, 5);
  Play({.clock_speed = 2}, [] {
    WaitForTone();
    EXPECT_EQ(CountBreaks(Record(6)), 0);
  });
}

TEST(Music, IsUnbrokenWhileTheLeagueLoads) {
  InstallTone(kSongPath, 60);
  Play({.clock_speed = 3}, [] {
    WaitForTone();
    Signal heard;
    player::OnGameThread([&] {
      // For longer than the stream can have read ahead.
      while (std::ssize(heard) < Samples(14)) {
        const ScopedLock lock(FELOCK);
        se_load_league(0, kSaveDefault);
        se_teams_recalc();
        Hear(heard);
      }
    });
    EXPECT_EQ(CountBreaks(heard), 0);
  });
}

TEST(Music, FollowsItsVolumeTheSongMaskAndAFade) {
  InstallTone(kSongPath, 120);
  Play({.clock_speed = 4}, [] {
    WaitForTone();
    for (const int volume : {127, 0, 32}) {
      SetMusicVolume(volume);
      EXPECT_NEAR(Level(), 0.5 * volume / 127, 0.02);
    }

    feglobal.selectedsongs = 0b11110;
    player::OnWindowThread([] { Music_PlaySong(gamefile::kFirstSong.name); });
    SetMusicVolume(100);
    EXPECT_FALSE(Music_IsPlaying());
    feglobal.selectedsongs = 1;
    SetMusicVolume(100);
    WaitForSound();

    player::OnGameThread([] { Music_Fade(50, /*wait=*/true); });
    EXPECT_EQ(Level(), 0);
    EXPECT_TRUE(Music_IsPlaying());
  });
}

TEST(Music, DipsForAChangeOfDisplayMode) {
  InstallTone(kSongPath, 120);
  Play({.clock_speed = 4}, [] {
    WaitForTone();
    const double level = Level();
    Signal heard;
    player::OnGameThread([] { EXPECT_TRUE(FE_ApplyDisplayMode(1)); });
    HearMore(heard, 0.5);
    EXPECT_GT(CountBreaks(heard), 0);
    EXPECT_NEAR(Level(), level, 0.01);
  });
}

TEST(Clicks, FollowTheEffectsVolume) {
  Play({}, [] {
    SetMusicVolume(0);
    WaitForSilence();
    const auto [chime, click] = DialogLevels(127);
    EXPECT_GT(std::min(chime, click), kClickPeak);
    const auto [soft_chime, soft_click] = DialogLevels(32);
    EXPECT_NEAR(soft_chime / chime, 0.25, 0.03);
    EXPECT_NEAR(soft_click / click, 0.25, 0.03);

    player::OnWindowThread(Sound_StartAmbience);
    player::OnWindowThread(Sound_StartAmbience);
    EXPECT_GT(mkdata::Peak(Record(0.2)), kClickPeak / 10);
    player::OnWindowThread(Sound_StopAmbience);
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(DialogLevels(0), std::pair(0.0, 0.0));
  });
}

TEST(Clicks, SlidersSetTheVolumesAndCancelTakesThemBack) {
  InstallTone(kSongPath, 120);
  Play({.screen = kScreenOptions, .clock_speed = 4}, [] {
    const auto turn_down = [](int slider) {
      const RECT track = player::RectOf(slider);
      player::ClickAt({(track.left + track.right) / 2, (track.top + track.bottom) / 2});
    };
    WaitForTone();
    const double level = Level();
    turn_down(layouts::options::kMusic);
    turn_down(layouts::options::kEffects);
    EXPECT_LT(std::max(GAMESETUP.musicvol, GAMESETUP.sfxvol), kFullVolume);
    EXPECT_NEAR(Level() / level, GAMESETUP.musicvol / 127.0, 0.02);
    player::Click(layouts::options::kCancelButton);
    WaitForTone();
    EXPECT_NEAR(Level(), level, 0.01);
  });
}

TEST(Sound, ErrorScreenWaitsForAKey) {
  Play({}, [] {
    std::atomic<bool> passed = false;
    std::jthread game([&] {
      player::OnGameThread([&] {
        APP_ShowSoundError(kSoundDeviceBusy);
        passed = true;
      });
    });
    player::WaitUntil("white lines on black", [] {
      const platform::Frame frame = platform::ShownFrame();
      return frame.at(320, 20) == 0 && std::ranges::count(frame.pixels, 0xFFFF) > 0;
    });
    player::Shot("sound_error");
    player::LetTimePass(500);
    EXPECT_FALSE(passed);
    platform::TapKey(platform::KeyOf(VK_SPACE));
  });
}

TEST(Intro, PlaysWithItsSound) {
  Play({.screen = kScreenFirstStart, .clock_speed = 1, .prepare = platform::ListenToSound}, [] {
    player::WaitUntil("the movie", Movie_IsPlaying);
    player::LetTimePass(2400);
    player::Shot("intro");
    player::WaitUntil("its end", [] { return !Movie_IsPlaying(); });
    Signal heard;
    Hear(heard);
    const auto loud = [](float sample) { return std::abs(sample) > kAudible; };
    const auto length = std::find_if(heard.rbegin(), heard.rend(), loud).base() -
                        std::find_if(heard.begin(), heard.end(), loud);
    EXPECT_GT(length, Samples(2.5));
  });
}

TEST(NoSound, OpensNoDevice) {
  Play({.switches = "WINDOW NOSOUND"}, [] {
    player::OnWindowThread([] { POPUP_Show(kPopupYesNo, true, nullptr, 1, "Sure?"); });
    player::Click(kPopupNo);
    EXPECT_FALSE(Music_IsPlaying());
    EXPECT_FALSE(platform::SoundDeviceWasOpened());
  });
}

TEST(Sound, DamagedOrMissingFilesOnlyLeaveSilence) {
  InstallGame();
  WriteScratchFile("demo/sound/pcfrnt2k.bnk", "BNKl junk");
  fs::remove(ScratchFolder() / kSongPath);
  Play({}, [] { EXPECT_EQ(DialogLevels(127), std::pair(0.0, 0.0)); });
}

TEST(Sound, FreeingAnAbsentBankLeavesTheOthers) {
  InstallGame();
  fs::remove(ScratchFolder() / "demo/sound/ctfx10c.bnk");
  Play({}, [] {
    SetMusicVolume(0);
    player::OnGameThread([] {
      EXPECT_EQ(Sound_LoadBanks(kCourtBank), -1);
      for (int time = 0; time < 2; ++time) Sound_FreeBanks(kCourtBank);
    });
    WaitForSilence();
    EXPECT_GT(DialogLevels(127).second, kClickPeak);
  });
}

TEST(Sound, QualityFollowsTheSettingAndTheMachine) {
  const int cases[][3] = {{101, 61, 100}, {101, 55, 49}, {80, 45, 49}, {80, 55, 80}, {-1, 99, 100}};
  for (const auto [stored, score, quality] : cases)
    EXPECT_EQ(Sound_ChooseQuality(stored, score), quality) << stored << " " << score;
}

// The games that the later tests start are copies of this process: they must not find a
// one-on-one set up here.
TEST(StreetMusic, IsSofterAndSofterStillOnThePlayground) {
  const GameSetup kept = GAMESETUP;
  GAMESETUP.oneonone = true;
  const int cases[][3] = {{100, false, 50}, {100, true, 42}, {10, true, 0}};
  for (const auto [setting, playground, volume] : cases) {
    GAMESETUP.musicvol = setting;
    GAMESETUP.courtflag = playground;
    EXPECT_EQ(Music_Volume(), volume);
  }
  GAMESETUP = kept;
}

TEST(CourtSound, HasRoomForTenVoices) {
  InstallGame();
  WriteScratchFile("demo/sound/voxfx014.bnk", mkdata::BankFile({{0, {Signal(100), true}}}));
  Play({}, [] {
    player::OnGameThread([] {
      GAMESETUP.crowdvol = 100;
      Sound_LoadFxBank();
      for (int voice = 0; voice <= 10; ++voice) EXPECT_EQ(Sound_PlayFxSample(0), voice < 10);
      Sound_StopFxVoices();
      EXPECT_TRUE(Sound_PlayFxSample(0));
    });
  });
}

TEST(CourtSound, AClipWaitsForItsDeadlineAndAMissingJingleIsPassedOver) {
  InstallTone("demo/songs/tpoint.asf", 120);
  InstallTone("demo/ditty/ditty01.asf", 120);
  for (const char* second_list : {"demo/ditty/ditty02.asf", "demo/ditty/ditty03.asf"})
    fs::remove(ScratchFolder() / second_list);
  Play({.clock_speed = 4}, [] {
    player::OnGameThread([] {
      Music_Stop();
      Music_PlayTimeout(TIMER_ticks() + 1'000'000);
      EXPECT_FALSE(Sound_ServiceTimed());
    });
    WaitForSilence();
    player::OnGameThread([] {
      Music_Stop();
      Music_PlayTimeout(TIMER_ticks());
      EXPECT_TRUE(Sound_ServiceTimed());
    });
    WaitForSound();
    player::OnGameThread([] {
      Music_StopClip();
      Ditty_Init();
      Ditty_PlayKind(kDittySecondList, 600);
      Ditty_PlayKind(kDittyFirstList, 0);
      EXPECT_FALSE(Music_IsPlaying());
      Ditty_PlayKind(kDittyFirstList, 600);
    });
    WaitForSound();
    player::OnGameThread(Ditty_Stop);
    WaitForSilence();
  });
}

// ---- Damaged sound files

// As the game reads each file, on the game thread. Each runs twice, and a stream that it queues
// plays out each time: the file is named once. A file that two loads read is named by the first.
struct SoundFile {
  const char* file;
  void (*load)();
  int checked_byte = 1;  // of its mark, or for a reverb (which has none) its first count of units
  bool off_the_disc = false;  // its folder stays on the disc, and the game reads a copy
};

void LoadSpeech() {
  GAMESETUP.speechvol = 127;
  SPEECH_StartMatch();
  SPEECH_PrepareNames();
  SPEECH_EndMatch();
}

void PlayFirstJingle() {
  Ditty_Init();
  Ditty_PlayKind(kDittyFirstList, 600);
}

constexpr SoundFile kSoundFiles[] = {
    {"demo/sound/pcfrnt2k.bnk",
     [] {
       Sound_FreeBanks(kFrontEndBank);
       Sound_LoadBanks(kFrontEndBank);
     }},
    {"demo/sound/ctfx10c.bnk", [] { Sound_LoadBanks(kCourtBank); }},
    {"demo/sound/threept2.bnk",
     [] {
       GAMESETUP.threepoint = 1;
       Sound_LoadBanks(kCourtBank);
     }},
    {"demo/sound/urbctpc.bnk",
     [] {
       GAMESETUP.oneonone = true;
       Sound_LoadBanks(kCourtBank);
     }},
    {"demo/sound/nurbctpc.bnk",
     [] {
       GAMESETUP.oneonone = true;
       GAMESETUP.oneononecourt = 2;
       Sound_LoadBanks(kCourtBank);
     }},
    {"demo/sound/crdev01.bnk", Sound_LoadCrowdBank},
    {"demo/sound/voxfx014.bnk",
     [] {
       Sound_LoadFxBank();
       Sound_FreeFxBank();
     }},
    {"demo/sound/urbfx01.bnk",
     [] {
       GAMESETUP.courtflag = 1;
       Sound_LoadFxBank();
       Sound_FreeFxBank();
     }},
    {"demo/sound/voxfx014.bnk",
     [] {
       Sound_LoadFxBank();
       Sound_FreeFxBank();
     },
     1, true},
    {"demo/sound/nurbfx01.bnk",
     [] {
       GAMESETUP.courtflag = 1;
       GAMESETUP.oneononecourt = 2;
       Sound_LoadFxBank();
       Sound_FreeFxBank();
     }},
    {"demo/sound/rev1.fx", Sound_SetReverbSet, 4},
    {"demo/sound/urbvrb.fx",
     [] {
       GAMESETUP.oneonone = true;
       Sound_SetReverbSet();
     },
     4},
    {"demo/playspch/english/gmcthdrs.viv", LoadSpeech},
    {"demo/playspch/english/plyrhdrs.viv", LoadSpeech},
    {"demo/oneonone/english/gmcthdrs.viv",
     [] {
       GAMESETUP.oneonone = true;
       LoadSpeech();
     }},
    {"demo/songs/song001.asf", [] { Music_PlaySong(gamefile::kFirstSong.name); }},
    {"demo/songs/radio001.asf",
     [] {
       GAMESETUP.oneonone = true;
       Music_NextSong();  // a song's turn goes by, and the radio's comes
       Music_PlaySong(nullptr);
     }},
    {"demo/songs/runon1.asf", Music_PlayRunOn},
    {"demo/songs/tpoint.asf", [] { Music_PlayTimeoutIfLate(600); }},
    {"demo/ditty/ditty01.asf", PlayFirstJingle},
    {"demo/ditty/ditty01.asf", PlayFirstJingle, 1, true},
};

// install.dat then leaves the file's folder on the disc.
void LeaveOnTheDisc(const std::string& file) {
  const std::string folder = file.substr(5, file.rfind('/') - 5);
  std::string table = ReadScratchText("install.dat");
  const size_t at = table.find("HD " + folder + " ");
  if (at != std::string::npos) table.replace(at, 2, "CD");
  WriteScratchFile("install.dat", table);
}

// A copy cut short, a file emptied, a byte that its reader checks flipped; or no file at all,
// which says nothing.
struct SoundDamage {
  const char* name;
  bool (*spoil)(std::string& bytes, int checked_byte);  // false removes the file
};

constexpr SoundDamage kSoundDamages[] = {
    {"Cut", [](std::string& bytes, int) { return bytes.resize(bytes.size() / 2), true; }},
    {"Emptied", [](std::string& bytes, int) { return bytes.clear(), true; }},
    {"Flipped", [](std::string& bytes, int at) { return bytes[at] = ~bytes[at], true; }},
    {"Missing", [](std::string&, int) { return false; }},
};

// What the loads change of the set-up, put back before each file so that it finds the game as it
// was started.
struct LoadSetup {
  int16_t oneonone, threepoint;
  int32_t courtflag;
  uint8_t oneononecourt, speechvol;

  static LoadSetup Now() {
    return {GAMESETUP.oneonone, GAMESETUP.threepoint, GAMESETUP.courtflag, GAMESETUP.oneononecourt,
            GAMESETUP.speechvol};
  }
  void PutBack() const {
    GAMESETUP.oneonone = oneonone;
    GAMESETUP.threepoint = threepoint;
    GAMESETUP.courtflag = courtflag;
    GAMESETUP.oneononecourt = oneononecourt;
    GAMESETUP.speechvol = speechvol;
  }
};

// The lines that name a damaged file, by the name that they give it.
std::vector<std::string> NamedAsDamaged(const std::string& messages) {
  std::vector<std::string> named;
  for (size_t at = messages.find(" is damaged"); at != std::string::npos;
       at = messages.find(" is damaged", at + 1)) {
    const size_t line = messages.rfind('\n', at) + 1;  // npos + 1 is the first line
    named.push_back(messages.substr(line, at - line));
  }
  return named;
}

// Every file of the table with the one damage at once, on the hard disk or (for those that the
// game copies off the disc) with their folders left on the disc. The game reads each in turn.
using DamagedSoundFiles = testing::TestWithParam<std::tuple<SoundDamage, bool>>;

TEST_P(DamagedSoundFiles, AreEachNamedOnceAndTheGameGoesOnWithoutThem) {
  const auto& [damage, off_the_disc] = GetParam();
  std::vector<const SoundFile*> sounds;
  for (const SoundFile& sound : kSoundFiles)
    if (sound.off_the_disc == off_the_disc) sounds.push_back(&sound);

  InstallGame();
  std::vector<std::string> damaged;  // as the player finds them, under the game's folder
  for (const SoundFile* sound : sounds) {
    std::string named = sound->file;
    std::ranges::replace(named, '/', '\\');
    if (std::ranges::find(damaged, named) != damaged.end()) continue;  // spoiled already
    std::string bytes = ReadScratchText(sound->file);
    const bool kept = damage.spoil(bytes, sound->checked_byte);
    fs::remove(ScratchFolder() / sound->file);
    if (kept) {
      WriteScratchFile(sound->file, bytes);
      damaged.push_back(named);
    }
    if (off_the_disc) LeaveOnTheDisc(sound->file);
  }

  const Ending ending = Play({}, [&] {
    player::OnGameThread(Music_Stop);
    LoadSetup started;
    player::OnGameThread([&] { started = LoadSetup::Now(); });
    for (const SoundFile* sound : sounds) {
      SCOPED_TRACE(sound->file);
      for (int time = 0; time < 2; ++time) {
        player::OnGameThread([&] {
          started.PutBack();
          feglobal.selectedsongs = 1;
          sound->load();
          feglobal.selectedsongs = 0;  // so that no song follows what it plays
        });
        player::WaitUntil("the stream's end", [] { return !Music_IsPlaying(); });
      }
    }
    player::OnWindowThread([] { POPUP_Show(kPopupYesNo, true, nullptr, 1, "Sure?"); });
    player::Click(kPopupNo);
  });
  // Each line begins with the file's name; a missing file says nothing.
  EXPECT_THAT(NamedAsDamaged(ending.messages), testing::UnorderedElementsAreArray(damaged))
      << ending.messages;
  size_t times = 0;
  for (size_t at = ending.messages.find("damaged"); at != std::string::npos;
       at = ending.messages.find("damaged", at + 1))
    ++times;
  EXPECT_EQ(times, damaged.size()) << ending.messages;
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedSoundFiles,
                         testing::Combine(testing::ValuesIn(kSoundDamages), testing::Bool()),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "OffTheDisc" : "");
                         });

}  // namespace
