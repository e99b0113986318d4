// The overlay of the player creation that shows a custom texture of the folder "updateplrdata",
// chosen by name, zoomed and panned with three sliders.
#pragma once

void CREATEP_Enter();

// The files listed, and the one shown (-1 for none).
int CREATEP_FileCount();
int CREATEP_CurrentFile();
