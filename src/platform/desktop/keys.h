// Key presses whose meaning the player's own keyboard layout has settled.
#pragma once

#include "platform/types.h"

namespace platform::desktop {

// `letter` is the capital on the key, or 0; `text` is what the press types, or 0.
void ChangeLayoutKey(int key, bool down, BYTE letter, BYTE text);

// A character that came without a key press: composed, or from an input method.
void TypeCharacter(BYTE character);

// Lets go of all keys and mouse buttons, whose release another program will get.
void ReleaseEverything();

}  // namespace platform::desktop
