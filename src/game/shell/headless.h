// The game without a window, a sound device or its front end, for the programs that play or save
// matches on the data of the folder they run in.
#pragma once

// The memory, the files, the installation table, the global texts and the league of the current
// drive. False when the drive holds no league.
bool HEADLESS_Start();
