// The moments of a match that the event code asks about before it asks for a caption.
#pragma once

// The scores differ by less than 4.
bool OVERLAY_IsCloseGame();
// A side has scored the run's threshold of points in a row, and no run was shown in this match.
bool OVERLAY_IsRun();
// A side has gone 90 seconds of game clock without a score that has not been shown yet.
bool OVERLAY_IsDrought();
