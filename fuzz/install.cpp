// install.dat, which says where each virtual folder lies and which language the game speaks.

#include "fuzz/fuzz.h"
#include "game/base/vpath.h"

void FUZZ_Input(FuzzBytes input) {
  FUZZ_WriteFile("install.dat", input);
  INSTALL_Load();
  char path[kPathSize];
  for (const char* folder : {"csv", "layouts", "movies", "nowhere"}) {
    VPATH_GetDirectory(folder);
    VPATH_MakePath(path, folder, "file.fsh");
  }
  INSTALL_Free();
}
