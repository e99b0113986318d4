// Starting the sound, and saying so when that has failed. Game thread.
#pragma once

// Negative when the sound library has failed, and 0 with NOSOUND. Only the first call starts it.
int APP_InitSound();

// Shows the library's error until a key is pressed, and then the legal picture again.
void APP_ShowSoundError(int code);
