// Keeps the desktop's own keys from the game's windows while the program is active.
#pragma once

// Asked about each such key; true swallows it. `modifier` is the scan code of Alt or Control and
// `key` a scan code, or `modifier` is 0 and `key` a virtual key.
using KEYHOOKCALLBACK = bool (*)(int modifier, int key);

// Without a callback all those keys are swallowed. `alt_keys` adds Alt+Tab and its kin.
void KEY_sethook(bool alt_keys, KEYHOOKCALLBACK callback);
// Has effect in full screen only.
void KEY_unhook();

// The main window takes a wanted hook away while the program is inactive.
void KEY_suspendhook(bool suspended);
