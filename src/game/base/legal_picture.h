// The legal notice, which is up while the game loads. Game thread.
#pragma once

#include <cstdint>

struct SHAPE;

// Loaded on first use, and kept until APP_FreeLegal. Null when the file has no such picture.
const SHAPE* APP_LegalPicture();
void APP_FreeLegal();

// Stretches any picture over the whole screen.
void APP_ShowPicture(const SHAPE* picture);

// Shows the notice, and notes the timer's tick.
void APP_ShowLegal();
uint32_t APP_LegalShownAt();
