// The camera of the match, chosen over the suspended match: which of the broadcast cameras, how
// near each comes, the reverse angle and the zoom into the key. Entry on the game thread.
#pragma once

// Screen 63. Accepting keeps the choice for the match and in the settings file; going back
// undoes it.
void CameraControl_Enter();
