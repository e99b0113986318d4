// A fixture for the game's modules: the runtime, the paths and the texts, on the staged data.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "game/state/game_setup.h"
#include "platform/text.h"
#include "support/runtime.h"
#include "support/scratch_drive.h"
#include "vaun/file/devices/blocking_file.h"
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

// Opens the archives of the game's folders, each handle into `handles`; a failure is the test's.
inline void OpenGameArchives(std::initializer_list<GameFile> files, std::vector<int>* handles) {
  for (const GameFile& file : files) {
    char path[kPathSize];
    int handle = 0;
    if (FILE_openarchive(VPATH_MakePath(path, file.folder, file.name), 0, kFileDefaultPriority,
                         &handle))
      handles->push_back(handle);
    else
      ADD_FAILURE() << "cannot open " << file.folder << "/" << file.name;
  }
}

inline void CloseGameArchives(std::vector<int>* handles) {
  for (int handle : *handles) FILE_closearchive(handle, kFileDefaultPriority);
  handles->clear();
}

// The test program says USES game NEEDS stage. There is no display and no main window.
class GameTest : public TimedRuntimeTest {
 protected:
  GameTest() { StartGameModules(); }
  ~GameTest() override { StopGameModules(); }
};
