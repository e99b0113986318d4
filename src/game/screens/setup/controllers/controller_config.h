// The screen for one controller's buttons, play options, court position and profile.
#pragma once

void CONTCFG_Enter();

// The local controller that the screen shows, or showed last.
int CONTCFG_SelectedController();
