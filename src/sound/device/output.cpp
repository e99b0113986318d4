#include "sound/device/output.h"

#include <optional>
#include <vector>

#include "platform/clock_wait.h"
#include "platform/direct_sound.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "sound/device/hardware.h"
#include "sound/device/write_ahead.h"
#include "sound/library.h"
#include "sound/mixer/mixer.h"
#include "sound/voice/voice.h"

namespace sound {
namespace {

constexpr DWORD kRingFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
constexpr int kPassesBetweenHardwareChecks = 4;
constexpr int kMostCatchUpLeads = 4;

using Buffer = std::unique_ptr<IDirectSoundBuffer>;

struct Output {
  std::unique_ptr<IDirectSound> device;
  Buffer primary;
  std::vector<Buffer> rings;  // one for all speakers, or one each
  WAVEFORMATEX format;        // of each
  std::optional<WriteAhead> ahead;
  unsigned passes = 0;
};
std::optional<Output> output;

HANDLE thread = nullptr;
HANDLE stop_event = nullptr;

int ErrorOf(DirectSoundResult result) {
  switch (result) {
    case DS_OK: return 0;
    case DSERR_ALLOCATED: return kSoundDeviceBusy;
    case DSERR_NODRIVER: return kSoundNotStarted;
    default: return kSoundFailed;
  }
}

int OpenDevice(std::unique_ptr<IDirectSound>& device) {
  if (const int error = ErrorOf(DirectSoundCreate(&device))) return error;
  return ErrorOf(device->SetCooperativeLevel(GetForegroundWindow()));
}

Buffer CreatePrimary(IDirectSound& device, bool with_3d) {
  return device.CreateSoundBuffer({DSBCAPS_PRIMARYBUFFER | (with_3d ? DSBCAPS_CTRL3D : 0)});
}

bool CreateRings() {
  const SNDOPTIONS& options = g_library.options;
  const bool separate = options.speakerBuffers;
  output->format = {separate ? 1 : options.speakers, options.mixRate};
  const DSBUFFERDESC wanted = {
      kRingFlags | (separate ? DSBCAPS_LOCHARDWARE | DSBCAPS_CTRL3D : 0),
      static_cast<size_t>(output->ahead->length() * output->format.frame_size()), output->format};

  output->rings.resize(options.speakers / output->format.channels);
  for (int speaker = 0; Buffer & ring : output->rings) {
    ring = output->device->CreateSoundBuffer(wanted);
    const uint16_t angle = options.speakerAngles[options.speakers - 1][speaker++];
    if (!ring || (separate && !PlaceAsSpeaker(*ring, angle)) || !ring->Play(true)) return false;
  }
  return true;
}

void MixInto(int position, int count) {
  if (count == 0) return;
  const int channels = output->format.channels;
  const int frame_size = output->format.frame_size();
  std::array<std::span<BYTE>, kMostSpeakers> regions;
  std::array<Destination, kMostSpeakers> speakers;
  size_t locked = 0;
  for (const Buffer& ring : output->rings) {
    regions[locked] = ring->Lock(position * frame_size, count * frame_size);
    if (regions[locked].empty()) break;
    // Speaker 0 is the right one, which comes second in a frame.
    int16_t* const frame = reinterpret_cast<int16_t*>(regions[locked].data());
    for (int i = 0; i < channels; ++i) speakers[locked + i] = {frame + channels - 1 - i, channels};
    ++locked;
  }
  if (locked == output->rings.size()) Mix(speakers, count);
  for (size_t i = 0; i < locked; ++i) output->rings[i]->Unlock(regions[i]);
}

void EndStoppedHardwareVoices() {
  for (const SNDVOICE& voice : Voices()) {
    if (voice.plays_own_sound() && voice.on_hardware && !IsHardwareVoicePlaying(voice.parent))
      EndVoice(voice.parent);
  }
}

DWORD MixUntilStopped(void*) {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  platform::Nanoseconds next_pass;
  do {
    const Lock lock;
    MixPass();
    // Timed from the end of the pass while the lock is held, so that whoever takes the lock next
    // knows when the next pass falls due, however late this thread then gets to its sleep.
    next_pass = platform::DeadlineAfter(g_library.options.sleepMs);
  } while (platform::WaitForAnyUntil(1, &stop_event, next_pass) == WAIT_TIMEOUT);
  return 0;
}

}  // namespace

int ProbeDevice(SNDCAPS& caps) {
  std::unique_ptr<IDirectSound> device;
  if (const int error = OpenDevice(device)) return error;
  caps = {.minRate = 11025, .maxRate = 44100, .minSpeakers = 1, .maxVoices = kMostVoices};
  caps.hw3DBuffers = device->GetCaps().hardware_3d_buffers;
  caps.maxSpeakers = caps.hw3DBuffers > 0 ? kMostSpeakers : 2;
  if (const Buffer primary = CreatePrimary(*device, true)) {
    const HardwareFeatures features = OpenHardware(*device, true);
    caps.reverbAvailable = features.reverb;
    caps.voiceManagerAvailable = features.voice_manager;
    CloseHardware();
  }
  return 0;
}

int OpenOutput() {
  SNDOPTIONS& options = g_library.options;
  output.emplace();
  if (const int error = OpenDevice(output->device)) return error;
  // There are no speakers when the probe failed.
  if (options.speakers == 0 || !OpenMixer()) return kSoundFailed;
  output->ahead.emplace(options.mixRate, !(output->device->GetCaps().flags & DSCAPS_EMULDRIVER));

  output->primary = CreatePrimary(*output->device, options.use3DHardware || options.speakerBuffers);
  if (!output->primary) return kSoundFailed;
  output->primary->SetFormat({2, options.mixRate});
  if (options.use3DHardware) OpenHardware(*output->device, options.useReverb);
  SetHardwareReverb(kReverbOff, -1, -1);

  if (CreateRings()) return 0;
  if (!options.speakerBuffers) return kSoundFailed;
  CloseOutput();
  options.speakerBuffers = 0;
  options.speakers = options.maxSpeakers = 2;
  return OpenOutput();
}

void CloseOutput() {
  CloseHardware();
  output.reset();
  CloseMixer();
}

bool StartMixingThread() {
  if (!stop_event) stop_event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (stop_event) thread = CreateThread(nullptr, 0, MixUntilStopped, nullptr, 0, nullptr);
  return thread != nullptr;
}

void StopMixingThread() {
  HANDLE stopping;
  {
    const Lock lock;
    stopping = std::exchange(thread, nullptr);
  }
  if (!stopping) return;
  SetEvent(stop_event);
  WaitForSingleObject(stopping, INFINITE);
  CloseHandle(stopping);
}

void MixPass() {
  WriteAhead& ahead = *output->ahead;
  const DWORD status = output->rings[0]->GetStatus();
  const bool lost = status & DSBSTATUS_BUFFERLOST || ahead.stalled();
  if (lost || !(status & DSBSTATUS_PLAYING)) {
    for (const Buffer& ring : output->rings) lost ? ring->Restore() : void(ring->Play(true));
    return ahead.ForgetStall();
  }

  // A device that waits for a late writer has taken all that was written, and has more due at
  // once: the writer mixes on for a few leads, rather than fall further behind the clock with each
  // pass that the thread wakes late for, but lets the game have the lock again soon.
  for (int mixed = 0; mixed < ahead.lead() * kMostCatchUpLeads;) {
    const int start = ahead.write_position();
    const int due =
        ahead.Advance(output->rings[0]->GetCurrentPosition() / output->format.frame_size());
    const int before_wrap = std::min(due, ahead.length() - start);
    MixInto(start, before_wrap);
    MixInto(0, due - before_wrap);
    mixed += due;
    if (due == 0 || !ahead.overtaken()) break;
  }
  if (++output->passes % kPassesBetweenHardwareChecks == 0) EndStoppedHardwareVoices();
}

int OutputLatencyMs() { return output->ahead->unplayed() * 1000 / output->format.rate; }

}  // namespace sound
