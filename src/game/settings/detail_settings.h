// Where DETAILSVARS comes from: the presets, the record that the player edits, and its section of
// the settings file, of which the software rasteriser has its own. The driver must be loaded.
#pragma once

#include <cstdint>

#include "game/frontend/display_mode.h"
#include "game/state/details.h"

enum DetailPreset : int {
  kPresetCustom,
  kPresetMinimum,
  kPresetLow,
  kPresetMedium,
  kPresetHigh,
  kPresetVeryHigh,
  kPresetMaximum,
  kPresetCount,
};

enum DetailsPage : int { kGamePlayPage, kDisplayPage, kDetailsPageCount };

constexpr int kTextureLevelCount = 5;
// The software driver draws every picture at this texture detail.
constexpr int kSoftwareTextureLevel = 1;
constexpr int kResolutionCount = 3;

// Gamma and mipmap bias are set in tenths.
constexpr int kLowestGammaTenths = 2;
constexpr int kHighestGammaTenths = 40;
constexpr int kMostBiasTenths = 40;

// Only the display fields count.
constexpr DETAILPRESET kDefaultDisplay = {
    .gamma = 1.0, .mipmapbias = -0.5, .resolution = 2, .displaymode = 1, .vsync = true};

// The display modes on offer, smallest first.
struct DisplayModeList {
  static constexpr int kCapacity = 20;

  int count;
  MODENAME names[kCapacity];
  int modes[kCapacity];   // in the driver's list
  int usable[kCapacity];  // with the current texture detail and buffers
};

struct DetailSettings {
  DETAILPRESET presets[kPresetCount];
  DETAILPRESET current;
  int curpreset;  // DetailPreset
  int curmode;    // DetailsPage
  DisplayModeList modelist;
};

// The game thread's, and the window thread's while the details screen takes input.
inline DetailSettings g_details;

// On a first run it chooses a preset by the processor's clock, and writes the section.
void DETAILS_LoadIni();
// The stored values, stepped down to what the card has room for.
void DETAILS_LoadDisplayIni(uint8_t* mode, uint8_t* texture_detail, uint8_t* triple_buffer,
                            double* gamma);
void DETAILS_SaveIni();
void DETAILS_SaveDisplayIni();

// Puts the current record into effect, as far as the driver allows. Any thread.
void DETAILS_Apply(bool in_match);
// The reverse: the current record takes the values in effect.
void DETAILS_ReadBack();

// Fills the presets, minimum to maximum, from the driver's own table.
void DETAILS_InitPresets();
// The current record takes the fields of preset `curpreset`, and keeps its display fields.
void DETAILS_SelectPreset();
void DETAILS_CopyPreset(DETAILPRESET* destination, const DETAILPRESET* source);
void DETAILS_CopyDisplay(DETAILPRESET* destination, const DETAILPRESET* source);

// For the current record's texture detail and buffers.
void DETAILS_RebuildModeList();
