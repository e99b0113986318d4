#include "game/render/shipped_arena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "support/scratch_drive.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/file_system.h"

void StageShippedArena() {
  for (const char* name : {"common.viv", "teamdata.viv", "crdanim.viv", "stadlights.bin",
                           "rohlights.bin", "rdlights.bin", "ntlights.bin"}) {
    const std::string staged =
        std::string(name) == "teamdata.viv" ? "demo/teamdata/" : "demo/miscgame/";
    CopyFromStage(staged + name);
    WriteScratchFile(name, ReadScratchBytes(staged + name));
  }
}

void OpenShippedArena(std::vector<int>* archives) {
  MATCHSETUP = {};
  feglobal = {};
  std::strcpy(feglobal.basefolder, "C:\\GAME");
  if (!FELOCK) FELOCK = CRITSECT_create();
  FILESYS_init(0, 0, 128);
  for (const char* archive :
       {"C:\\GAME\\common.viv", "C:\\GAME\\teamdata.viv", "C:\\GAME\\crdanim.viv"}) {
    int handle = 0;
    if (!FILE_openarchive(archive, 0, kFileDefaultPriority, &handle)) {
      ADD_FAILURE() << "cannot open " << archive;
      continue;
    }
    archives->push_back(handle);
  }
  std::strcpy(MATCHSETUP.court_code, "rd");
  std::strcpy(MATCHSETUP.home_team.location.model, "STAA");
}
