// The graphics details: an overlay with a page for game play and one for the display.
#pragma once

void DETAILS_Enter();
