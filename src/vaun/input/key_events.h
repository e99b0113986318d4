// What the main window hears of the keyboard: which keys are down, and the keys typed. The window
// thread writes and any thread reads.
//
// A key code is a character, or a scan code times 256 for a key that types none; 0 is no key.
#pragma once

#include "platform/types.h"

// By scan code, 0 to 127. Releasing either Shift releases both.
bool KEY_isdown(int scan_code);
void KEY_setdown(int scan_code, bool down);
void KEY_releaseall();

// The scan code of the last key pressed, until it is cleared.
int KEY_lastscancode();
void KEY_clearlastscancode();

// The key code of a cursor, keypad or function key being pressed; else 0.
int KEY_extendedcode(UINT message, WPARAM virtual_key);

constexpr int kKeyRingCapacity = 32;

// A full ring drops its oldest key. A code of 0 is translated from the scan code when it is read.
void KEYRING_put(int code, int scan_code, bool extended);
// The key code, with the scan code in bits 16-23; 0 when the ring is empty.
int KEYRING_get();
int KEYRING_peek();
// Clamps the size to 1..32 and empties the ring.
void KEYRING_setsize(int size);
int KEYRING_size();
