// The texture manager's records; private to its files.
#pragma once

#include <array>
#include <span>

#include "vaun/texture/dtex.h"

constexpr int kUploadRounds = 3;

// Textures of one slot type can use each other's card memory.
struct DTEX_SlotType {
  int width;
  int format;
  int palettetype;
  int mipword;
  int bytes;  // of one texture, with its mip levels
  int count;
  std::array<int, kUploadRounds> slots;
  DTEX_Texture* newest;
  DTEX_Texture* most_recent;  // the ends of the list of those that are resident
  DTEX_Texture* least_recent;
};

struct DTEX_Texture {
  DTEX_SlotType* type;
  DTEX_Texture* older;
  DTEX_Texture* more_recent;
  DTEX_Texture* less_recent;
  BRAXELTEXTURE handle;  // 0 unless resident
  SHAPE* shape;
  void* palette;
  int number;
  int requestedformat;
  int requestedpalettetype;
  bool card_is_current;
  bool palette_is_valid;
  char name[8 + 1];

  void* valid_palette() const { return palette_is_valid ? palette : nullptr; }
};

// Those in use, in the order of their first use.
std::span<DTEX_SlotType> DTEX_slottypes();

// Whether the card's memory has been shared out.
bool DTEX_isuploaded();

// Gives a texture's card memory, if it has any, back to the driver.
void DTEX_evict(DTEX_Texture* texture);
