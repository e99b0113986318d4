// The in-game interface's entries in the match loop's table. Start-up calls this once.
#pragma once

void INGAME_FillLoopCalls();
