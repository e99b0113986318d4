// The standings of a division, a conference or the league. It opens on the selected team's
// division.
#pragma once

void STANDING_Enter();
