// The modems that a game over the telephone can use, as the modem screen lists them. Opening a
// session lists them anew.
#pragma once

#include <cstdint>

constexpr int kListedModems = 10;
constexpr uint32_t kModemUsable = 1;

// Asks the telephone layer for modems 0-9; its first use starts it.
void MP_BuildModemList();
int MP_GetModemCount();
// Null, and 0, for a modem beyond the count.
const char* MP_GetModemName(int n);
uint32_t MP_GetModemFlags(int n);
