// ARGB colours by name, from colours.h among the layouts. Loaded while the front end runs; any of
// its threads may look names up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct ColourItem {
  std::string name;  // with its "COLOUR_"
  uint32_t value;
};

// What a name gives that is not in the table.
constexpr uint32_t kUnknownColour = 0xFF080808;

// The colours of every frame. They keep their values when the table is freed.
struct ColourCache {
  uint32_t text1;
  uint32_t text2;
  uint32_t text3;
  uint32_t text4;
  uint32_t orange2000;
  uint32_t blue2000;
  uint32_t green2000;
  uint32_t purple2000;
  uint32_t yellow2000;
  uint32_t def_white;
  uint32_t def_black;
};

inline ColourCache COLOURCACHE;

// Loads and sorts the table, and fills the cache.
void VOColour_Init();
void VOColour_Shutdown();

// Case matters.
uint32_t VOColour_Get(std::string_view name);

// The steps of the above. The bounds of the search are both inclusive.
void VOColour_Load();
void VOColour_Sort();
void VOColour_Free();
uint32_t VOColour_Find(const ColourItem* table, int low, int high, std::string_view name);
