// The legal notice, which is up while the game loads. Game thread.
#pragma once

#include <cstdint>

// Shows it over the whole screen. The picture stays loaded until APP_FreeLegal.
void APP_ShowLegal();
void APP_FreeLegal();

// The timer's tick at the latest APP_ShowLegal.
uint32_t APP_LegalShownAt();
