// The legal notice, which is up while the game loads. Game thread.
#pragma once

#include <cstdint>

struct SHAPE;

// Loaded on first use, and kept until APP_FreeLegal. Null when the file has no such picture.
const SHAPE* APP_LegalPicture();
void APP_FreeLegal();

// Shows it over the whole screen, and notes the timer's tick.
void APP_ShowLegal();
uint32_t APP_LegalShownAt();
