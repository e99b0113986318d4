// The front end's colour table, layouts\colours.h: its definitions read, sorted and looked up.

#include "game/frontend/colours.h"
#include "fuzz/fuzz.h"
#include "fuzz/game_start.h"

void FUZZ_Input(FuzzBytes input) {
  FUZZ_UseBaseFolder();
  FUZZ_WriteFile("colours.h", input);
  VOColour_Load();
  VOColour_Sort();
  for (const char* name : {"COLOUR_TEXT1", "COLOUR_ORANGE2000", "COLOUR_", "", "COLOUR_ZZZ"})
    VOColour_Get(name);
  VOColour_Free();
}
