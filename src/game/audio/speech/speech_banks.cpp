#include "game/audio/speech/speech_banks.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/commentary/announcer.h"
#include "game/audio/commentary/play_by_play.h"
#include "game/audio/sound_state.h"
#include "game/audio/speech/bank_sequencer.h"
#include "game/audio/speech/sound_async.h"
#include "game/base/pcutil.h"
#include "game/base/tempdir.h"
#include "game/base/vpath.h"
#include "game/frontend/layout/loading_screen.h"
#include "game/state/feglobal.h"
#include "game/state/match_setup.h"
#include "sound/speech.h"
#include "vaun/core/algorithms/random.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/file/loading/whole_file.h"

using audio::g_status;

namespace {

constexpr int kDirectorySize = 600;
constexpr int kSampleBuffers = 50;
constexpr int kNameSize = 16;  // of a name recording's entry, without ".hdr"
constexpr int kSampleRate = 22050;
constexpr int kSampleBits = 16;
constexpr int kLastOfPhrase = 254;  // the end mark of a phrase's last recording
constexpr int kSaidFlags = 10;
constexpr uint32_t kLongestWait = 3 * 120;  // timer ticks for the loads of another archive
constexpr int kFilePriority = 100;
constexpr const char kRoleName[] = "roplaye";  // a player whom the commentator knows by number

constexpr const char* kLanguageFolders[] = {"english", "german", "french", "spanish", "italian"};

// Flags of a name recording.
enum NameFlag {
  kName = 1,
  kNumber = 2,
  kFirstSpeechFlag = 4,
  kSecondSpeechFlag = 8,
  kNumberFallback = 0x20
};

enum BankState { kFree, kSelected, kLoaded, kNamesPrepared };

enum ChannelState { kIdle = 0, kReady = 1, kSaying = 2, kFinished = 3, kLoading = 4 };

enum ProjectFlag { kNamesProject = 0x10, kCommentaryProject = 0x20 };

struct ArchiveProject {
  const char* data;     // null for none
  const char* headers;  // null for none
  int flags;
  int bank;  // whose folder; -1 for the temporary folder of the local copies
};

// By archive project number.
constexpr ArchiveProject kProjects[] = {
    {"plyrsloc.viv", nullptr, 0x14, -1},
    {"conctloc.viv", nullptr, 0x24, -1},
    {"plyrdata.viv", "plyrhdrs.viv", 0x50, kGameBank},
    {"gmctdata.viv", "gmcthdrs.viv", 0x60, kGameBank},
    {"plyrdata.viv", "plyrhdrs.viv", 0x90, kPlayByPlayBank},
    {"gmctdata.viv", "gmcthdrs.viv", 0xa0, kPlayByPlayBank},
    {nullptr, nullptr, 0x110, kNetworkBank},
    {"gmctdata.viv", "gmcthdrs.viv", 0x120, kNetworkBank},
    {"plyrdata.viv", "plyrhdrs.viv", 0x210, kColourBank},
    {"gmctdata.viv", "gmcthdrs.viv", 0x220, kColourBank},
    {nullptr, nullptr, 0x410, kOneOnOneBank},
    {"gmctdata.viv", "gmcthdrs.viv", 0x420, kOneOnOneBank},
};
constexpr int kLocalNames = 0;
constexpr int kLocalCommentary = 1;

struct BankInfo {
  const char* name;
  int names_project;  // -1 for none
  int commentary_project;
};
constexpr BankInfo kBanks[kSpeechBanks] = {
    {"playspch", 4, 5}, {"colour", 8, 9},     {"gamespch", 2, 3},
    {"network", -1, 7}, {"oneonone", -1, 11},
};

struct Bank {
  BankState state = kFree;
  int channel = 0;
  int first = 0;  // directory records
  int last = 0;
  std::span<uint8_t> events;  // event.dat
};

struct Record {
  int sample = -1;  // the streamer's number of the header
  char data_name[kNameSize + 8] = {};
  std::span<uint8_t> header;
  void* second = nullptr;
  int project = -1;
  int flags = 0;
};

struct NameEntry {
  char name[kNameSize + 1] = {};
  int flags = 0;
};

struct SpeechChannel {
  int expected = 0;
  int received = 0;
  int in_flight = 0;
  bool started = false;
  bool cancelled = false;
  ChannelState state = kIdle;
  int last_bank = kPlayByPlayBank;
};

struct Speech {
  bool started = false;
  bool prepared = false;
  bool speaking = false;  // the speech-started flag
  int home = -1, away = -1;
  std::array<Bank, kSpeechBanks> banks;
  std::array<Record, kDirectorySize> directory;
  int count = 0;
  std::array<SpeechChannel, kSpeechChannels> channels;
  std::array<uint8_t*, kSampleBuffers> buffers = {};
  int buffer_count = 0;
  std::array<SpeechBankNames, kSpeechBanks> names;
  std::array<NameEntry, kSpeechRosterSlots> name_list;
  std::array<bool, kSaidFlags> said = {};
};
Speech g_speech;

bool g_task = false;

// "C:\GAME\demo\playspch\english", or the bank's folder of the temporary one.
void BankFolder(std::span<char> out, int bank, bool local_copy) {
  if (local_copy) {
    tempdir_path(out, kBanks[bank].name);
    return;
  }
  char folder[kPathSize];
  VPATH_Resolve(folder, kBanks[bank].name);
  const int language = std::clamp<int>(feglobal.speechlanguage, 0, std::size(kLanguageFolders) - 1);
  std::snprintf(out.data(), out.size(), "%s\\%s", folder, kLanguageFolders[language]);
}

void FilePath(std::span<char> out, int bank, bool local_copy, const char* file) {
  char folder[kPathSize];
  BankFolder(folder, bank, local_copy);
  std::snprintf(out.data(), out.size(), "%s\\%s", folder, file);
}

std::span<uint8_t> Load(const char* path) { return audio::LoadFile(path); }

// An archive, or nothing where it is missing or damaged; a damaged one is named.
std::span<uint8_t> LoadArchive(const char* path) {
  std::span<uint8_t> archive = Load(path);
  if (!archive.empty() && BIG_isintact(archive)) return archive;
  audio::FreeFile(archive);
  audio::NoteRefused(path);
  return {};
}

void* Allocate(size_t size, const char* tag) { return MEM_alloc(tag, size, MEM_defaultflags); }

const SEPLAYER& RosterPlayer(int slot) {
  const MatchSide& side = slot < kMatchRosterSize ? MATCHSETUP.home : MATCHSETUP.away;
  return side.players[slot % kMatchRosterSize];
}

bool IsStreet() { return audio::IsStreetCourt() && !GAMESETUP.oneonone; }

// The name list entry of one roster player, as the header archive has it.
void PlayerNameEntry(int slot, NameEntry& entry, std::span<const uint8_t> headers) {
  const SEPLAYER& player = RosterPlayer(slot);
  const MatchSide& side = slot < kMatchRosterSize ? MATCHSETUP.home : MATCHSETUP.away;
  entry = {};
  if (slot % kMatchRosterSize >= side.player_count) return;
  // The commentator knows only the players that the tables mark; the others by their number.
  char name[sizeof player.NAME] = {};
  if (player.ISROM) std::memcpy(name, player.NAME, sizeof name - 1);
  name[kNameSize] = 0;
  char header[kNameSize + 8];
  std::snprintf(header, sizeof header, "%s.hdr", name);
  if (name[0] && strcasecmp(name, kRoleName) != 0 &&
      BIG_findentry(headers, header, 0, nullptr, nullptr)) {
    std::memcpy(entry.name, name, sizeof entry.name);
    entry.flags = 0;
    return;
  }
  const int number = player.NUMBER;
  if (number >= 0 && number < 100)
    std::snprintf(entry.name, sizeof entry.name, "num%02d", number);
  else
    std::snprintf(entry.name, sizeof entry.name, "num100");
  entry.flags = kNumberFallback;
}

void AddSample(const char* name, std::span<const uint8_t> headers, const char* path, int project,
               int flags) {
  if (g_speech.count >= kDirectorySize) return;
  Record& record = g_speech.directory[g_speech.count++];
  record = {};
  char entry[kNameSize + 8];
  std::snprintf(entry, sizeof entry, "%.*s.hdr", kNameSize, name);
  const std::span<const uint8_t> found = BIG_entrydata(headers, entry);
  if (found.data() && !found.empty()) {
    auto* const block = static_cast<uint8_t*>(MEM_alloc(entry, found.size(), MEM_defaultflags));
    if (block) {
      std::memcpy(block, found.data(), found.size());
      record.header = {block, found.size()};
      std::snprintf(record.data_name, sizeof record.data_name, "%.*s.dat", kNameSize, name);
      record.sample = SPCH_AddSampleHeader(record.header);
      if (record.sample < 0) audio::NoteRefused(path);
      record.project = project;
      if (kProjects[project].flags & kNamesProject)
        record.flags = (std::strncmp(name, "num", 3) == 0 ? kNumber : kName) | flags;
    }
  }
  LOADSCRN_Step();
  SYNCTASK_poll(0);
}

// A header archive's records: one for each name of the list, or one for each entry.
void ReadHeaders(int bank, int project) {
  char path[kPathSize];
  FilePath(path, bank, false, kProjects[project].headers);
  std::span<uint8_t> headers = LoadArchive(path);
  const bool names = kProjects[project].flags & kNamesProject;
  if (names) {
    for (const NameEntry& entry : g_speech.name_list) {
      if (entry.name[0])
        AddSample(entry.name, headers, path, project, entry.flags);
      else if (g_speech.count < kDirectorySize)
        g_speech.directory[g_speech.count++] = {};
    }
  } else {
    const int entries = std::min(BIG_entrycount(headers), kDirectorySize);
    for (int index = 0; index < entries; ++index) {
      char entry[kNameSize + 8];
      if (!BIG_entryname(headers, index, entry)) continue;
      if (char* const dot = std::strrchr(entry, '.')) *dot = 0;
      AddSample(entry, headers, path, project, 0);
    }
  }
  audio::FreeFile(headers);
}

// Names: an archive of just the match's names. Commentary: the whole data archive.
bool MakeLocalCopy(int bank, int kind) {
  const int project =
      kind == kLocalNames ? kBanks[bank].names_project : kBanks[bank].commentary_project;
  char source[kPathSize], target[kPathSize];
  FilePath(source, bank, false, kProjects[project].data);
  FilePath(target, bank, true, kProjects[kind].data);
  tempdir_create();
  const bool existed = PCUTIL_FileExists(target);
  if (!existed) tempdir_addfile(target, 0);
  if (kind == kLocalCommentary) {
    if (existed && PCUTIL_FileSize(target) == PCUTIL_FileSize(source)) return true;
    PCUTIL_DeleteIfWritable(target);
    return PCUTIL_CopyFile(source, target, true);
  }
  std::span<uint8_t> archive = LoadArchive(source);
  if (archive.empty()) return false;
  // By their place in the archive, once each: players may share a name.
  std::vector<std::pair<int, std::string>> entries;
  for (const NameEntry& entry : g_speech.name_list) {
    char name[kNameSize + 8];
    std::snprintf(name, sizeof name, "%s.dat", entry.name);
    if (const int offset = entry.name[0] ? BIG_entryoffset(archive, name) : 0)
      entries.push_back({offset, name});
  }
  std::ranges::sort(entries);
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  BigFile* copy = BIG_create();
  for (const auto& [offset, name] : entries)
    copy = BIG_add(copy, name.c_str(), BIG_entrydata(archive, name.c_str()));
  const bool saved = copy && FILE_saveatomic(target, BIG_image(copy));
  BIG_free(copy);
  audio::FreeFile(archive);
  return saved;
}

void LoadBank(int bank) {
  Bank& info = g_speech.banks[bank];
  info.first = g_speech.count;
  g_speech.name_list = {};
  const int names = kBanks[bank].names_project;
  const int commentary = kBanks[bank].commentary_project;
  const bool local = VPATH_IsLocal(kBanks[bank].name);
  if (names >= 0) {
    char path[kPathSize];
    FilePath(path, bank, false, kProjects[names].headers);
    std::span<uint8_t> headers = LoadArchive(path);
    for (int slot = 0; slot < kSpeechRosterSlots; ++slot)
      PlayerNameEntry(slot, g_speech.name_list[slot], headers);
    audio::FreeFile(headers);
    const int first = g_speech.count;
    ReadHeaders(bank, names);
    if (!local && MakeLocalCopy(bank, kLocalNames))
      for (int i = first; i < g_speech.count; ++i) g_speech.directory[i].project = kLocalNames;
  }
  if (commentary >= 0) {
    const int first = g_speech.count;
    ReadHeaders(bank, commentary);
    if (!local && MakeLocalCopy(bank, kLocalCommentary))
      for (int i = first; i < g_speech.count; ++i) g_speech.directory[i].project = kLocalCommentary;
  }
  info.last = g_speech.count;
}

void SelectBank(int bank, int channel) {
  Bank& info = g_speech.banks[bank];
  if (info.state != kFree) return;
  info.state = kSelected;
  info.channel = channel;
  if (info.events.empty()) {
    char path[kPathSize];
    FilePath(path, bank, false, "event.dat");
    info.events = Load(path);
  }
  if (!SPCH_AddEventDB(info.events, channel))
    ERROR_report("SPCH_AddEventDB failed on %s project.", kBanks[bank].name);
}

void FreeBuffers() {
  for (uint8_t*& buffer : g_speech.buffers) MEM_free(std::exchange(buffer, nullptr));
  g_speech.buffer_count = 0;
  for (Record& record : g_speech.directory) MEM_free(std::exchange(record.second, nullptr));
}

bool AllQuiet() {
  return std::ranges::all_of(g_speech.channels, [](const SpeechChannel& channel) {
    return channel.state == kIdle || channel.state == kFinished;
  });
}

// The volume, start delay and cut-off of each channel.
struct ChannelVoice {
  int volume;
  int delay;
  int cutoff;
};

ChannelVoice VoiceOf(int channel) {
  switch (channel) {
    case 0: {
      const bool colour = banksequencer_project(0) == kColourBank;
      return {colour ? GAMESETUP.colourspeechvol : GAMESETUP.speechvol, 0, 6500};
    }
    case 1: return {GAMESETUP.arenaspeechvol, 100, 10000};
    case 2: return {GAMESETUP.speechmixvol, 0, 6500};
    default: return {GAMESETUP.sfxvol, 0, 6500};
  }
}

void UpdateChannel(int number) {
  SpeechChannel& channel = g_speech.channels[number];
  switch (channel.state) {
    case kIdle: {
      if (!g_speech.started) return;
      if (channel.started) channel = {};
      // Each recording is asked for while the phrase starts; what could not be found is dropped.
      const int expected = SPCH_StartPhrase(number);
      if (expected > 0) {
        channel.expected = expected;
        channel.state = kLoading;
      } else {
        g_speech.speaking = false;
      }
      return;
    }
    case kLoading:
      if (channel.cancelled && channel.in_flight == 0) {
        channel.state = kFinished;
        channel.started = true;
      } else if (channel.expected > 0 && channel.received >= channel.expected) {
        channel.state = kReady;
      }
      return;
    case kReady: {
      channel.started = true;
      const ChannelVoice voice = VoiceOf(number);
      const int result = banksequencer_play(number, voice.volume, voice.delay, voice.cutoff);
      if (result < 0 && result != kSequencerNotQueued)
        ERROR_report("banksequencer_play call failed: %d", result);
      channel.state = banksequencer_status(number) == kSequencerEmpty ? kFinished : kSaying;
      return;
    }
    case kSaying: {
      const int status = banksequencer_status(number);
      if (status == kSequencerEmpty || status == kSequencerQueued) channel.state = kFinished;
      return;
    }
    case kFinished:
      banksequencer_cleanup(number);
      channel.state = kIdle;
      if (AllQuiet() && g_speech.buffer_count > 0 && !sndasync_busy()) FreeBuffers();
      return;
  }
}

// The sample's bank is loaded: it joins its channel's line.
void PlaySample(std::span<uint8_t> buffer, intptr_t value) {
  if (std::memcmp(buffer.data(), "BNK", 3) != 0) {
    ERROR_report("PlaySample: callback from sample async load - sample data is corrupt!\n");
    return;
  }
  SpeechChannel& channel = g_speech.channels[value / 16 % kSpeechChannels];
  --channel.in_flight;
  if (channel.cancelled) return;
  ++channel.received;
  const int mark = channel.received == channel.expected ? kLastOfPhrase : 0;
  banksequencer_add(buffer, value / 16 % kSpeechChannels, value & 15, mark, 0);
  channel.last_bank = value & 15;
}

// The streamer wants a recording: its bank is loaded into a buffer of its own.
void SampleRequest(const SPCHSAMPLE& request) {
  int bank, phrase;
  SPCH_SplitEventId(request.event, &bank, &phrase);
  SpeechChannel& channel = g_speech.channels[request.channel % kSpeechChannels];
  if (bank >= kSpeechBanks) return;
  const Bank& info = g_speech.banks[bank];
  const auto first = g_speech.directory.begin() + info.first;
  const auto last = g_speech.directory.begin() + std::min(info.last, kDirectorySize);
  const auto record =
      std::find_if(first, last, [&](const Record& r) { return r.sample == request.sample; });
  // A recording that the bank does not have takes its phrase with it, or the channel would wait.
  if (record == last || record->project < 0) {
    channel.cancelled = true;
    return;
  }
  if (g_speech.buffer_count >= kSampleBuffers) {
    ERROR_report("samplerequest: Not enough speech sample buffers.");
    channel.cancelled = true;
    return;
  }
  auto* const buffer = static_cast<uint8_t*>(MEM_alloc("spchbuff", request.size, MEM_defaultflags));
  if (!buffer) {
    channel.cancelled = true;
    return;
  }
  g_speech.buffers[g_speech.buffer_count++] = buffer;

  const int project = record->project;
  char archive[kPathSize];
  FilePath(archive, kProjects[project].bank < 0 ? bank : kProjects[project].bank,
           kProjects[project].bank < 0, kProjects[project].data);
  const intptr_t value = request.channel * 16 + bank;
  const std::span<uint8_t> into(buffer, request.size);
  bool queued = sndasync_request(record->data_name, kFilePriority, request.offset, into, PlaySample,
                                 value, archive);
  // Another archive's entries must be open before it closes.
  for (const uint32_t since = TIMER_ticks(); !queued && TIMER_ticks() - since < kLongestWait;) {
    SND_service();
    SYNCTASK_poll(0);
    THREAD_sleep(1);
    queued = sndasync_request(record->data_name, kFilePriority, request.offset, into, PlaySample,
                              value, archive);
  }
  if (queued)
    ++channel.in_flight;
  else
    channel.cancelled = true;
}

void ResetChannels() {
  g_speech.channels = {};
  for (int channel = 0; channel < kSpeechChannels; ++channel) banksequencer_cleanup(channel);
}

void ClearDirectory() {
  for (Record& record : g_speech.directory) {
    MEM_free(record.header.data());
    MEM_free(record.second);
    record = {};
  }
  g_speech.count = 0;
}

int SpeechTask(intptr_t, int) {
  speech_update();
  SND_service();
  return 0;
}

}  // namespace

const SpeechBankNames& SPEECH_BankNames(int bank) { return g_speech.names[bank]; }

void SPEECH_StartMatch() {
  const int home = MATCHSETUP.home_team.TEAMNUM, away = MATCHSETUP.away_team.TEAMNUM;
  if (g_speech.started && home == g_speech.home && away == g_speech.away) return;
  SPEECH_EndMatch();
  RANDOM_seed(TIMER_ticks());
  if (g_status < 0) {
    g_speech.started = false;
    return;
  }
  tempdir_create();
  ClearDirectory();
  g_speech.channels = {};
  g_speech.banks = {};
  g_speech.names = {};
  banksequencer_reset();
  SND_addtickcallback(banksequencer_tick);

  SPCH_Init(SampleRequest, GAMESETUP.seed, SPCH_SampleFormat(kSampleRate, kSampleBits, 1));
  SPCH_SetEventCallbacks(PBP_QueryCallback, PBP_NotifyCallback);
  SPCH_SetAllocator(
      Allocate, [](void* block) { MEM_free(block); }, kDirectorySize);
  SPEECH_SelectBanks();
  g_speech.buffers = {};
  g_speech.buffer_count = 0;
  g_speech.started = true;
  g_speech.home = home;
  g_speech.away = away;
  if (GAMESETUP.oneonone) Announce_Init();
}

void SPEECH_SelectBanks() {
  const int volume = GAMESETUP.speechvol ? GAMESETUP.speechvol : GAMESETUP.arenaspeechvol;
  GAMESETUP.speechmixvol = volume;
  if (GAMESETUP.speechvol == 0)
    SPEECHFLAGS = kSpeechNone;
  else
    SPEECHFLAGS = GAMESETUP.oneonone ? kSpeechOneOnOne : kSpeechPlayByPlay;
  if (!g_speech.started && g_status < 0) return;
  if (SPEECHFLAGS & kSpeechPlayByPlay) SelectBank(kPlayByPlayBank, 0);
  if (SPEECHFLAGS & kSpeechGameLines) SelectBank(kNetworkBank, 2);
  if (SPEECHFLAGS & kSpeechOneOnOne) SelectBank(kOneOnOneBank, 3);
}

void SPEECH_PrepareNames() {
  PBP_ResetSpeech();
  if (g_status < 0 || !g_speech.started) return;
  if (!IsStreet()) {
    for (int bank = 0; bank < kSpeechBanks; ++bank) {
      if (g_speech.banks[bank].state != kSelected) continue;
      LoadBank(bank);
      g_speech.banks[bank].state = kLoaded;
    }
  }
  for (int bank = 0; bank < kSpeechBanks; ++bank) {
    Bank& info = g_speech.banks[bank];
    SpeechBankNames& names = g_speech.names[bank];
    if (info.state == kLoaded || info.state == kNamesPrepared) {
      names.project = SPCH_DatabaseProject(info.events);
      for (int slot = 0; slot < kSpeechRosterSlots; ++slot)
        names.names[slot] = SPEECH_NameSample(slot, bank);
      info.state = kNamesPrepared;
    } else {
      names.project = -1;
    }
  }
  ResetChannels();
  g_speech.prepared = true;
}

void SPEECH_Reselect() {
  if (!g_speech.started) return;
  SPEECH_SelectBanks();
  SPEECH_PrepareNames();
}

void SPEECH_EndMatch() {
  SPEECH_ClearSaid();
  if (g_speech.started) {
    SPEECH_StopAll();
    sndasync_shutdown();
    ClearDirectory();
    FreeBuffers();
    banksequencer_reset();
    for (Bank& bank : g_speech.banks) audio::FreeFile(bank.events);
    SND_removetickcallback(banksequencer_tick);
    SPCH_Shutdown();
  }
  g_speech = {};
}

void SPEECH_StopAll() {
  g_speech.speaking = false;
  PBP_ResetSpeech();
  if (!g_speech.started) return;
  for (SpeechChannel& channel : g_speech.channels) channel.cancelled = true;
  // The devices must let go of the buffers before anything frees them.
  sndasync_cancelall();
  for (int number = 0; number < kSpeechChannels; ++number) {
    SpeechChannel& channel = g_speech.channels[number];
    while (channel.state != kIdle) {
      if (channel.state == kSaying && banksequencer_status(number) != kSequencerStopping)
        banksequencer_stop(number);
      if (channel.state == kReady || channel.state == kLoading) channel.state = kFinished;
      channel.started = true;
      SND_service();
      banksequencer_service();
      UpdateChannel(number);
    }
  }
  ResetChannels();
  SPCH_Reset();
}

void SPEECH_StartTask() {
  if (std::exchange(g_task, true)) return;
  SYNCTASK_add(SpeechTask, 1, 0);
}

void SPEECH_StopTask() {
  if (std::exchange(g_task, false)) SYNCTASK_remove(SpeechTask);
}

bool SPEECH_IsBusy() {
  if (!g_speech.started) return false;
  return g_speech.speaking ||
         std::ranges::any_of(g_speech.channels,
                             [](const SpeechChannel& channel) { return channel.state != kIdle; });
}

void SPEECH_MarkStarted() { g_speech.speaking = true; }

void SPEECH_ClearSaid() { g_speech.said = {}; }

bool SPEECH_TestAndSetSaid(int flag) {
  if (flag < 0 || flag >= kSaidFlags) return true;
  return std::exchange(g_speech.said[flag], true);
}

int SPEECH_NameSample(int slot, int bank) {
  if (bank < 0 || bank >= kSpeechBanks || bank == kNetworkBank || slot < 0 ||
      slot >= kSpeechRosterSlots)
    return -1;
  const Bank& info = g_speech.banks[bank];
  if (info.state < kLoaded || kBanks[bank].names_project < 0) return -1;
  const int index = info.first + slot;
  return index < info.last ? g_speech.directory[index].sample : -1;
}

int SPEECH_NameFlags(int sample_or_slot, int bank) {
  if (bank < 0 || bank >= kSpeechBanks) return 0;
  int slot = sample_or_slot;
  if (slot >= kSpeechRosterSlots) {
    const auto& names = g_speech.names[bank].names;
    slot = std::ranges::find(names, sample_or_slot) - names.begin();
  }
  const Bank& info = g_speech.banks[bank];
  const int index = info.first + slot;
  if (slot < 0 || slot >= kSpeechRosterSlots || index >= info.last ||
      kBanks[bank].names_project < 0)
    return 0;
  return g_speech.directory[index].flags;
}

int SPEECH_HeaderSize() {
  if (GAMESETUP.practice || GAMESETUP.speechvol == 0) return 0;
  const auto entries = [](int bank) {
    char path[kPathSize];
    FilePath(path, bank, false, "gmcthdrs.viv");
    std::span<uint8_t> headers = LoadArchive(path);
    const int count = std::max(BIG_entrycount(headers), 0);
    audio::FreeFile(headers);
    return count;
  };
  int count = 0;
  if (!GAMESETUP.oneonone || (feglobal.speechlanguage != 0 && GAMESETUP.threepoint))
    count += entries(kPlayByPlayBank) + kSpeechRosterSlots;
  if (GAMESETUP.oneonone) count += entries(kOneOnOneBank);
  return count;
}

void speech_update() {
  if (!MEM_checkall())
    ERROR_report("Memory has become corrupt (validation check in speech_update)\n");
  for (int channel = 0; channel < kSpeechChannels; ++channel) UpdateChannel(channel);
  banksequencer_service();
}
