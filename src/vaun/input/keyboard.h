// The keyboard as the game reads it. Key codes are described in key_events.h.
#pragma once

#include <cstdint>

struct KEYSTATE {
  uint32_t kind;      // always 0
  uint8_t keys[256];  // by scan code; 0x80 is down
};

enum KEYSTATECODE {
  KEY_RINGSIZE = 0,      // set
  KEY_DEVICEINFO = 2,    // get: DIDEVINFO
  KEY_STATE = 6,         // get: KEYSTATE
  KEY_POLLCALLBACK = 10  // set: int (*)()
};

// Call once the main window exists. False when there is no keyboard device.
bool KEY_init();
bool KEY_setstate(int code, intptr_t value);
// The record is read now, and belongs to the calling thread. Null on failure.
const void* KEY_getstate(int code);

// The poll callback's answer, 0 without one.
int KEY_callpoll();
// Polls, running the timed tasks, until the answer is not 0 or the ticks (0: no limit) have passed.
int KEY_waitpoll(int ticks);
// The same until the timer's time-out.
int KEY_polltimeout();

// The next key typed, or 0.
int KEY_get();
int KEY_peek();
void KEY_flush();

// The key code of a scan code under the modifiers held now. Caps Lock toggles the caps flag.
int KEY_translate(int scan_code);
void KEY_clearcaps();
// The scan code of the first key that can give a key code, or 0.
int KEY_scancodeof(int code);

// Substitutions: a key that calls a function instead of being returned. Game thread only.
void interpretsub(int key, void (*function)());
void interpretunsub(int key);
int KEY_interpret(int key);
int KEY_getinterpreted();

enum LOCKKEY { LOCKKEY_CAPS, LOCKKEY_NUM, LOCKKEY_SCROLL };

// Returns `on` when the lock already is so, else taps its key and returns 0.
int LOCKKEY_set(int lock, bool on);
int LOCKKEY_numlockon();
int LOCKKEY_numlockoff();
