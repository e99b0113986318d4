// Screen 0, which shows nothing: it brings in the league and the player's settings.
#pragma once

// Game thread. Ends by naming the first screen that is seen.
void APP_FirstStart();
