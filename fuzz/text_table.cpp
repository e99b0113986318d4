// Text tables, loaded from the folder "csv" and searched by key.

#include "game/base/text_table.h"
#include "fuzz/fuzz.h"
#include "game/state/feglobal.h"
#include "platform/text.h"

void FUZZ_Input(FuzzBytes input) {
  // Without install.dat every virtual folder is the base folder.
  static const size_t started = platform::CopyText(feglobal.basefolder, "C:\\GAME");
  (void)started;
  FUZZ_WriteFile("fuzz.csv", input);
  TEXT_LoadLocal("fuzz.csv");
  if (!TEXT_IsLocalLoaded()) return;
  for (const char* key : {"TXT_TITLE", "", "zzzz", "TXT_A"}) TEXT_Get(key);
  TEXT_PurgeLocal();
}
