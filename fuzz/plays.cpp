// The match's play tables, miscgame\plays.bin: the offensive sets and plays and the defences.

#include "fuzz/fuzz.h"
#include "fuzz/game_start.h"
#include "game/match/play_tables.h"

void FUZZ_Input(FuzzBytes input) {
  FUZZ_UseBaseFolder();
  FUZZ_WriteFile("plays.bin", input);
  PLAYTABLES_Load();
}
