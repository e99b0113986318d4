// The sound library: its options, its start and end, and the sounds that are playing. It mixes on a
// thread of its own. Between SND_init and SND_shutdown every call may be made from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// Every call of the library answers one of these on failure.
enum SoundError {
  kSoundFailed = -1,
  kSoundNotOnHardware = -7,  // not possible on a hardware 3D voice
  kSoundBadHandle = -8,      // of a sound, bank, sample or stream channel
  kSoundNothingFree = -9,    // no voice, bank slot or stream channel
  kSoundNotStarted = -10,    // also: there is no driver
  kSoundQueueFull = -13,
  kSoundDeviceBusy = -18,
};

constexpr int kSoundFullVolume = 127;
constexpr int kSoundCentre = 64;     // of pan and bend
constexpr int kSoundUnity = 4096;    // of pitch and stretch scales
constexpr int kSoundTickRate = 100;  // service ticks in a second of mixed output

// Row n - 1 is for n speakers. A turn has 65536 steps: 0 is ahead and 0x4000 to the right.
using SNDANGLES = std::array<std::array<uint16_t, 4>, 4>;

// What the device can do.
struct SNDCAPS {
  uint16_t minRate;
  uint16_t maxRate;
  uint8_t minSpeakers;
  uint8_t maxSpeakers;
  uint8_t maxVoices;
  uint8_t hw3DBuffers;
  uint8_t reverbAvailable;
  uint8_t voiceManagerAvailable;
};

// What the caller may choose before SND_init.
struct SNDSETTINGS {
  uint16_t maxBanks;
  uint16_t mixRate;
  uint8_t sleepMs;
  uint8_t speakers;
  uint8_t voices;
  uint8_t allowSSE;  // remembered only: one set of routines serves every processor
  uint8_t useReverb;
  uint8_t use3DHardware;
  uint8_t speakerBuffers;   // one hardware 3D buffer for each speaker
  uint8_t quality;          // 0-100: cubic interpolation from 50 on, else linear
  SNDANGLES speakerAngles;  // of two speakers, the first is the right one
  SNDANGLES spareAngles;
};

struct SNDOPTIONS : SNDCAPS, SNDSETTINGS {
  int (*busyQuery)();  // streams are not serviced while this answers other than 0
  void (*spareHook)();
};

struct SNDPLAYOPTS {
  int32_t sampleIndex = -1;
  uint8_t bank = 255;
  uint8_t key = 60;  // a note number
  uint8_t velocity = kSoundFullVolume;
  uint8_t pan = kSoundCentre;  // 0 is left, 127 right
  uint8_t volume = kSoundFullVolume;
  uint8_t bend = kSoundCentre;
  uint8_t reverbSend = kSoundFullVolume;
  uint8_t useDirection = 0;  // `direction` and `elevation` replace the pan
  uint16_t pitchScale = kSoundUnity;
  uint16_t stretchScale = kSoundUnity;
  uint16_t lowPassHz = 65535;  // off from half the mix rate on
  uint16_t highPassHz = 0;
  uint16_t direction = 0;
  int16_t elevation = 0;
};

// The first call probes the device, and answers its error.
int SND_getoptions(SNDOPTIONS* options);
// Takes the settings, brought within the device's limits; while running, only the two callbacks.
int SND_setoptions(const SNDOPTIONS* options);

// How fast this machine mixes; 60 is about enough for cubic interpolation. Takes 0.3 seconds.
int SND_calibrate();

// Has the runtime's timed tasks call SND_service, and streams pause while the display is locked.
int SND_installservice();

// Opens the output and starts mixing. The library lives in `block` until SND_shutdown.
int SND_init(void* block, int size);
// Answers the most of the block that was ever in use, in percent.
int SND_shutdown();

int SND_initplayopts(SNDPLAYOPTS* options);

// These act on every voice of a sound, and answer the index of its first unless said otherwise.
int SND_stop(int sound);
// 1 once the sound has ended, been stopped or lost its voices; else 0.
int SND_isdone(int sound);
// Cancels a fade. Answers 0 when the volume is as asked already.
int SND_setvolume(int sound, int volume);
// Answers the volume.
int SND_getvolume(int sound);
// A fade to below 0 stops the sound.
int SND_fade(int sound, int ticks, int volume);
// Answers 0 when there is nothing to change.
int SND_setbend(int sound, int bend);
int SND_setlowpass(int sound, int hertz);

// Any other mode is the built-in reverb, and names an environment for the hardware's.
constexpr int kReverbOff = 0;
constexpr int kReverbFromFile = 1;

// `slot` is 0. `file` holds a .fx file for kReverbFromFile; a bad one is refused and changes
// nothing. The last two are for hardware reverb: seconds x 2^22 / 25, and a factor x 2^24.
int SND_setreverb(int slot, int send_level, int mode, std::span<const uint8_t> file = {},
                  int decay = -1, int damping = -1);

using SoundCallback = void (*)();

// The library's own lock, which tick callbacks run under: a caller that shares records with its
// tick callback holds it around them. It is recursive, and comes after every lock of the game.
void SND_lock();
void SND_unlock();

// Runs the services on the calling thread. Long work calls it, to keep the streams fed.
int SND_service();

// Each list holds six functions; a seventh gets kSoundQueueFull. Tick callbacks run on the mixing
// thread with the library's lock held, and must not block.
int SND_addservice(SoundCallback service);
int SND_removeservice(SoundCallback service);
int SND_addtickcallback(SoundCallback callback);
int SND_removetickcallback(SoundCallback callback);
