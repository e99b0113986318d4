// Joysticks, by id. One may be plugged in or pulled out at any time. Any thread.
#pragma once

#include <cstdint>

enum JOYAXES {
  JOY_HASX = 0x01,
  JOY_HASY = 0x02,
  JOY_HASZ = 0x04,
  JOY_HASR = 0x08,
  JOY_HASU = 0x10,
  JOY_HASV = 0x20,
  JOY_HASPOV = 0x40,
};

enum JOYDIRECTIONS { JOY_UP = 1, JOY_DOWN = 2, JOY_RIGHT = 4, JOY_LEFT = 8 };

// An axis runs from 0 to 65535, and counts as pushed beyond these.
constexpr uint32_t kJoyLowThreshold = 24576;
constexpr uint32_t kJoyHighThreshold = 40960;

constexpr int kJoyNameCapacity = 64;

void JOY_init();

// False when nothing answers at the id. Each output may be null; `name` takes kJoyNameCapacity.
bool JOY_caps(int id, char* name, int* button_count, int* axes);
bool JOY_getpos(int id, uint32_t* buttons, uint32_t* x, uint32_t* y, uint32_t* z = nullptr,
                uint32_t* r = nullptr, uint32_t* u = nullptr, uint32_t* v = nullptr,
                uint32_t* point_of_view = nullptr);

// JOYDIRECTIONS and, from bit 4 up, the first ten buttons; 0 when nothing answers.
uint32_t JOY_readdigital(int id);

// Joysticks 0 and 1: two buttons each in bits 0-3, and two bits each in 8-11 when they answer.
uint32_t JOY_readpairbuttons();
// The same, keeping their positions for JOY_pairposition.
uint32_t JOY_readpair();
void JOY_pairposition(int id, uint32_t* x, uint32_t* y);
