// Light files: a whole table loaded, and a range of records into a later place, as the renderer
// adds an arena's own lights to the court's.

#include <cstring>
#include <vector>

#include "fuzz/fuzz.h"
#include "game/render/lights.h"

void FUZZ_Input(FuzzBytes input) {
  FUZZ_WriteFile("lights.bin", input);
  KOVLIGHT_LoadRange("lights.bin", "", 0, MAX_KOVLIGHTS - 1, 0);
  KOVLIGHT_LoadRange("lights.bin", "", 2, 5, MAX_KOVLIGHTS - 3);
  KOVLIGHT_Reset();
}

// Three lights of a whole table at unit scale: the count, every record, then the scale.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  std::vector<uint8_t> file(sizeof(int32_t) + MAX_KOVLIGHTS * sizeof(KOVLIGHT) + sizeof(float));
  file[0] = 3;
  const float scale = 1;
  std::memcpy(&file[file.size() - sizeof scale], &scale, sizeof scale);
  return {file};
}
