// A fixture for the game's modules: the runtime, the paths and the texts, on the staged data.
#pragma once

#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "platform/text.h"
#include "support/runtime.h"
#include "support/scratch_drive.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/font/game_font.h"

// The paths, the install, the global texts and the fonts, on a copy of the staged game; for a
// fixture that needs them beside a runtime of its own.
inline void StartGameModules() {
  CopyFromStage();
  feglobal = {};
  GAMESETUP = {};
  platform::CopyText(feglobal.programfolder, "C:\\GAME\\");
  if (!FELOCK) FELOCK = CRITSECT_create();
  FILESYS_init(0, 0, 128);
  INSTALL_Load();
  TEXT_LoadGlobal("global.csv");
  FONT_LoadFontDll();
}

inline void StopGameModules() {
  FONT_FreeFontDll();
  if (TEXT_IsLocalLoaded()) TEXT_PurgeLocal();
  if (TEXT_IsGlobalLoaded()) TEXT_PurgeGlobal();
  INSTALL_Free();
  FILESYS_shutdown();
}

// The test program says USES game NEEDS stage. There is no display and no main window.
class GameTest : public TimedRuntimeTest {
 protected:
  GameTest() { StartGameModules(); }
  ~GameTest() override { StopGameModules(); }
};
