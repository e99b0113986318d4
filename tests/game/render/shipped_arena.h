// The arena files that the game ships, for the tests that draw a match in them.
#pragma once

#include <vector>

// Puts the arena's archives and light files at the scratch drive's top, where the game's folders
// are without an install.dat.
void StageShippedArena();

// Starts the files, opens the arena's three archives (their handles go to ARCHIVES) and sets the
// match in the team's arena "rd" of stadium model "STAA". MATCHSETUP and feglobal start afresh.
void OpenShippedArena(std::vector<int>* archives);
