// The mouse as the game thread reads it: from the cursor, or from the device itself.
#pragma once

#include <cstdint>

struct MOUSESTATE {
  int32_t kind;  // always 2
  int32_t x;
  int32_t y;
  int32_t z;           // the wheel, in notches
  uint8_t buttons[4];  // left, right, middle, fourth; not 0 is pressed
};

enum MOUSESTATECODE {
  MOUSE_DEVICEINFO = 2,  // get: const DIDEVINFO*, null on failure
  MOUSE_X = 3,           // set
  MOUSE_Y = 4,           // set
  MOUSE_Z = 5,           // set
  MOUSE_STATE = 6,       // get: const MOUSESTATE*, brought up to date
  MOUSE_INPUTMODE = 7,
  MOUSE_MOTIONMODE = 8,
  MOUSE_CLAMP = 9,
};

// Any other input mode shares the device, and any other motion mode is absolute.
enum MOUSEINPUTMODE { MOUSE_CURSOR = 4, MOUSE_EXCLUSIVE = 5, MOUSE_SHARED = 6 };
enum MOUSEMOTIONMODE { MOUSE_ABSOLUTE = 2, MOUSE_RELATIVE = 3 };

bool MOUSE_init();
bool MOUSE_setstate(int code, int value);
intptr_t MOUSE_getstate(int code);

void MOUSE_setlimits(int min_x, int min_y, int min_z, int max_x, int max_y, int max_z);
// Each output may be null.
void MOUSE_getlimits(int* min_x, int* min_y, int* min_z, int* max_x, int* max_y, int* max_z);
