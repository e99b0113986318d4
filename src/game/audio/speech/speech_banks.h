// The commentators' speech banks: which are chosen for a match, their event databases and the
// headers of their recordings, the names of the 24 players, and the four speech channels on which
// fetched recordings are played. Game thread, unless said otherwise.
#pragma once

#include <array>
#include <cstdint>

constexpr int kSpeechRosterSlots = 24;  // 0-11 home, 12-23 away

// The banks, in the order of their slots, which are also their speech projects.
enum SpeechBank {
  kPlayByPlayBank,
  kColourBank,
  kGameBank,
  kNetworkBank,
  kOneOnOneBank,
  kSpeechBanks
};

// SPEECHFLAGS.
enum SpeechFlag : uint8_t {
  kSpeechNone = 0,
  kSpeechPlayByPlayLines = 0x01,
  kSpeechPlayByPlay = 0x02,
  kSpeechGameLines = 0x04,
  kSpeechShootoutLines = 0x08,
  kSpeechOneOnOne = 0x20,
};
inline uint8_t SPEECHFLAGS = kSpeechNone;

// A bank's speech project (-1 when it is not loaded) and the name recordings of the roster slots.
struct SpeechBankNames {
  int32_t project = -1;
  std::array<int32_t, kSpeechRosterSlots> names = {};
};

// What the phrase queue puts into requests; rewritten only while speech is stopped.
const SpeechBankNames& SPEECH_BankNames(int bank);

// Match entry: keeps everything for a match between the same two teams.
void SPEECH_StartMatch();
// From the volumes and the kind of match.
void SPEECH_SelectBanks();
// Loads the chosen banks and finds the players' names; at match entry and after a pause.
void SPEECH_PrepareNames();
void SPEECH_Reselect();
void SPEECH_EndMatch();

// Silences every channel, cancels the loads and drops what was asked for.
void SPEECH_StopAll();
// The timed task that keeps speech going while the match waits.
void SPEECH_StartTask();
void SPEECH_StopTask();

bool SPEECH_IsBusy();
// Set by whoever queues a phrase; cleared here when the channels have nothing to say.
void SPEECH_MarkStarted();

// Ten flags of lines that a match says once.
void SPEECH_ClearSaid();
bool SPEECH_TestAndSetSaid(int flag);

// The recording of a slot's name in a bank: -1 when the bank has none.
int SPEECH_NameSample(int slot, int bank);
// The flags of the slot's name (a name recording above 23 is first turned into its slot).
int SPEECH_NameFlags(int sample_or_slot, int bank);
// The headers that the coming match will load, for the loading screen.
int SPEECH_HeaderSize();

// Every frame: moves the channels along and cleans up after them.
void speech_update();
