#include "game/shell/headless.h"

#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/league/engine.h"
#include "game/league/saves/saves.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "platform/text.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/file/devices/file_system.h"

bool HEADLESS_Start() {
  MEM_startup();
  platform::CopyText(feglobal.programfolder, "C:\\GAME\\");
  FELOCK = CRITSECT_create();
  FILESYS_init(0, 0, 128);
  INSTALL_Load();
  TEXT_LoadGlobal("global.csv");
  // A saved league is loaded; where there is none, or it is damaged, the working or the shipped one
  // serves, and the engine starts on it all the same.
  se_load_league(0, kSaveDefault);
  return engine.started;
}
