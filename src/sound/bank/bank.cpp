#include "sound/bank.h"

#include <algorithm>
#include <vector>

#include "sound/bank/entry.h"
#include "sound/codec/decoders.h"
#include "sound/codec/interleave.h"
#include "sound/device/hardware.h"
#include "sound/library.h"
#include "sound/mixer/stretch.h"
#include "sound/voice/voice.h"
#include "vaun/core/algorithms/bytes.h"

namespace sound {
namespace {

constexpr int kMostRegionsAtOnce = 12;

// The image; empty when the slot is free.
using SNDBANKSLOT = std::span<uint8_t>;

OwnedArray<SNDBANKSLOT>& banks = *new OwnedArray<SNDBANKSLOT>;  // outlives the arena, empty

bool IsBank(int bank) { return bank >= 0 && bank < std::ssize(banks) && !banks[bank].empty(); }

// False when the bank is damaged.
template <typename Visit>
bool ForEachRegion(std::span<uint8_t> image, Visit visit) {
  const int entries = CountEntries(image);
  for (int entry = 0; entry < entries; ++entry) {
    if (!HasEntry(image, entry)) continue;
    RegionReader regions(image, entry);
    while (const std::optional<Region> region = regions.Next()) visit(*region);
    if (regions.damaged()) return false;
  }
  return entries >= 0;
}

void Overwrite(const Tag& tag, int value) {
  BYTES_putbe(tag.payload.data(), value, tag.payload.size());
}

// The image remembers the hardware buffer, in tags that it has for the purpose.
void MoveToHardware(const Region& region, int bank) {
  const SampleHeader& header = region.header;
  if (header.hardware.value != kHardwareWanted && header.hardware.value != kHardwareMade) return;
  const bool possible = header.channels == 1 && header.hardware_slot.payload.size() == 4;
  const int slot = possible ? CreateHardwareSample(region.channels[0], header.rate, bank) : 0;
  Overwrite(header.hardware_slot, slot);
  Overwrite(header.hardware, slot ? kHardwareMade : kHardwareWanted);
}

void Prepare(int bank) {
  const std::span<uint8_t> image = banks[bank];
  std::vector<int> split;  // several regions may share their data
  ForEachRegion(image, [&](const Region& region) {
    MoveToHardware(region, bank);
    const SampleHeader& header = region.header;
    if (header.layout != kPackedLayout || header.channels != 2) return;
    if (std::ranges::count(split, header.offsets[0]) > 0) return;
    split.push_back(header.offsets[0]);
    const int64_t size = 2 * StoredSize(header.codec(), header.length);
    SplitChannels(image.subspan(header.offsets[0], size), header.codec(), kLowNibbleFirst);
  });
}

void Remove(int bank) {
  for (SNDVOICE& voice : Voices()) {
    if (voice.plays_own_sound() && voice.bank == bank) StopSound(voice);
  }
  if (ReleaseHardwareSamples(bank)) {
    ForEachRegion(banks[bank], [](const Region& region) {
      const Tag& hardware = region.header.hardware;
      if (hardware.value == kHardwareMade) Overwrite(hardware, kHardwareWanted);
    });
  }
  banks[bank] = {};
}

void RemoveAll() {
  for (int bank = 0; bank < std::ssize(banks); ++bank) {
    if (IsBank(bank)) Remove(bank);
  }
}

int Spread(int spread) { return spread ? RandomSpread(spread) : 0; }

Modulation StartModulation(std::span<const uint8_t> table, bool at_random) {
  return {table, at_random && !table.empty() ? RandomNumber() % table.size() : 0};
}

VoiceControls ControlsFor(const Region& region, const SNDPLAYOPTS& options) {
  const auto& tag = region.values;
  VoiceControls controls = sound::ControlsFor(options);
  controls.base_cents = (options.key - tag[kTagRootKey]) * 100 + tag[kTagFineTune];
  controls.base_cents += Spread(tag[kTagEarlyDetuneSpread]);
  controls.base_cents += Spread(tag[kTagDetuneSpread]);
  const int volume = std::clamp(tag[kTagVolume] + Spread(tag[kTagVolumeSpread]), -128, 127);
  controls.velocity_volume = options.velocity * volume / kSoundFullVolume;

  controls.envelope.level = std::clamp(tag[kTagEnvelopeStart], 0, kSoundFullVolume) << 16;
  controls.envelope_ahead = region.envelope;
  if (!region.envelope.empty()) controls.StartEnvelopePoint();

  controls.volume_modulation =
      StartModulation(region.volume_modulation, tag[kTagVolumeModulationRandom]);
  controls.pitch_modulation =
      StartModulation(region.pitch_modulation, tag[kTagPitchModulationRandom]);
  controls.pitch_depth_cents = tag[kTagPitchModulationDepth];
  controls.bend_range_cents = tag[kTagBendRange] * 100;
  controls.bend_curve = region.bend_curve;
  controls.volume_curve = region.volume_curve;
  controls.region_send = tag[kTagReverbSend];
  return controls;
}

bool StartSample(SNDVOICE& voice, const Region& region, const SNDPLAYOPTS& options) {
  const auto& tag = region.values;
  const SampleHeader& header = region.header;
  const int home = std::clamp(tag[kTagPan] + Spread(tag[kTagPanSpread]), 0, 127);
  const int pan = (options.pan - kSoundCentre) * tag[kTagPanScale] + home;
  if (header.hardware.value == kHardwareMade &&
      StartOnHardware(voice, header.hardware_slot.value, header.rate, pan, options)) {
    return true;
  }
  VoiceSetup setup = {header.rate, pan, header.angle_offsets};
  for (int i = 0; i < header.channels; ++i) {
    setup.sources[i] =
        Stretched(MakeSampleSource(region.channels[i]), header.stretch[i], options.stretchScale);
  }
  return StartInSoftware(voice, std::move(setup), options);
}

int PlayRegion(const Region& region, const SNDPLAYOPTS& options) {
  SNDVOICE* const voice = AllocateVoices(region.header.channels, region.values[kTagPriority]);
  if (!voice) return kSoundNothingFree;
  voice->bank = options.bank;
  voice->controls = ControlsFor(region, options);
  if (StartSample(*voice, region, options)) return voice->handle;
  StopSound(*voice);
  return kSoundFailed;
}

int PlayEntry(const SNDPLAYOPTS& options) {
  std::array<int, kMostRegionsAtOnce> started;
  size_t count = 0;
  RegionReader regions(banks[options.bank], options.sampleIndex);
  while (const std::optional<Region> region = regions.Next()) {
    if (!region->Selects(options.key, options.velocity)) continue;
    const int result = count < started.size() ? PlayRegion(*region, options) : kSoundFailed;
    if (result < 0) {
      for (const int handle : std::span(started).first(count)) SND_stop(handle);
      return result;
    }
    started[count++] = result;
  }
  return count > 0 ? GroupSounds(std::span(started).first(count)) : kSoundNothingFree;
}

}  // namespace

bool OpenBanks() {
  banks = OwnedArray<SNDBANKSLOT>(g_library.options.maxBanks);
  return banks.size() == g_library.options.maxBanks;
}

void CloseBanks() {
  RemoveAll();
  banks = {};
}

}  // namespace sound

using namespace sound;

int SNDbankadd(int* bank, std::span<uint8_t> image) {
  const bool intact = ForEachRegion(image, [](const Region&) {});
  *bank = WhileRunning([&]() -> int {
    if (!intact) return kSoundFailed;
    int slot = 0;
    while (IsBank(slot)) ++slot;
    if (slot == std::ssize(banks)) return kSoundNothingFree;
    banks[slot] = image;
    Prepare(slot);
    return slot;
  });
  if (*bank < 0) return *bank;
  return CountEntries(image) > 0 ? kBankAdded : kBankAddedEmpty;
}

int SNDBANK_play(int bank, int sample, SNDPLAYOPTS* options) {
  return WhileRunning([=]() -> int {
    if (!IsBank(bank) || !HasEntry(banks[bank], sample)) return kSoundBadHandle;
    options->bank = bank;
    options->sampleIndex = sample;
    return PlayEntry(*options);
  });
}

int SNDBANK_remove(int bank) {
  return WhileRunning([=]() -> int {
    if (bank != kAllBanks && !IsBank(bank)) return kSoundBadHandle;
    bank == kAllBanks ? RemoveAll() : Remove(bank);
    return 0;
  });
}
