// Text tables, loaded from the folder "csv" and searched by key.

#include "game/base/text_table.h"
#include "fuzz/fuzz.h"
#include "fuzz/game_start.h"

void FUZZ_Input(FuzzBytes input) {
  FUZZ_UseBaseFolder();
  FUZZ_WriteFile("fuzz.csv", input);
  TEXT_LoadLocal("fuzz.csv");
  if (!TEXT_IsLocalLoaded()) return;
  for (const char* key : {"TXT_TITLE", "", "zzzz", "TXT_A"}) TEXT_Get(key);
  TEXT_PurgeLocal();
}
