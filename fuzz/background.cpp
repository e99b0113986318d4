// The front end's background tables: the input loaded as the screens' camera and light table,
// anims\FEBGInfo.bin, and its lights and player columns read on every screen that it has a row
// for, at each of the player's positions and moves; and loaded as the wave, anims\FEBGWave.bin.
// The camera's pose is left out: placing it sets the view of a driver, which the target has not.

#include <cstdint>
#include <cstring>

#include "fuzz/fuzz.h"
#include "fuzz/game_start.h"
#include "game/base/screen.h"
#include "game/frontend/background.h"
#include "game/frontend/scene_info.h"
#include "game/state/game_files.h"

namespace {

constexpr size_t kRowWords = 181;
constexpr int kPositions = 5;
// The player's moves that the table's values glide through: standing, changing his variant,
// leaving and arriving.
constexpr int kStates[] = {0, 1, 2, 6};
constexpr int kColumnCamera = 66, kColumnGlides = 126, kColumnLights = 131;

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_UseBaseFolder();
  FUZZ_WriteFile(gamefile::kSceneTable.name, input);
  FEBG_LoadInfo();
  const int rows = static_cast<int>(input.size() / (kRowWords * 4));
  for (int screen = 0; screen <= rows; ++screen) {
    SCREEN_Record(screen);
    for (int position = 0; position < kPositions; ++position)
      for (const int state : kStates) {
        g_backgroundPlayer = {state, position, position & 1, 1 - (position & 1), 0.25f, 0};
        FEBG_UpdateLights();
        FEBG_ScreenHasPlayer();
        FEBG_SceneIsStill();
      }
  }
  FEBG_FreeInfo();
  FUZZ_WriteFile(gamefile::kBackdropWave.name, input);
  FEBG_Load();
  FEBG_Free();
}

// A table of three screens: one without the player, one with five positions whose camera and
// lights move, and one of two positions that glide.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  std::vector<int32_t> words(3 * kRowWords, 0);
  const auto row = [&](int r) { return words.data() + size_t(r) * kRowWords; };
  row(0)[0] = -1;
  for (int r = 1; r < 3; ++r) {
    int32_t* at = row(r);
    at[0] = r == 1 ? 4 : 1;
    for (int c = 1; c < kColumnCamera; ++c) at[c] = (c * 37 + r) % 90;
    for (int c = kColumnCamera; c < kColumnGlides; ++c) at[c] = (c - kColumnCamera) << 14;
    for (int p = 0; p < kPositions; ++p) at[kColumnGlides + p] = r == 2;
    for (int c = kColumnLights; c < int(kRowWords); ++c) {
      const float light = 0.02f * float(c - kColumnLights);
      std::memcpy(&at[c], &light, 4);
    }
  }
  std::vector<uint8_t> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return {bytes};
}
