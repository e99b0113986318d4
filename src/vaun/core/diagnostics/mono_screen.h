// The 80 x 25 text screen behind the "mono" print device. It lives in memory, for a debugger to
// show. Any thread may write.
#pragma once

#include <cstdint>

#include "vaun/core/diagnostics/error.h"

constexpr int kMonoColumns = 80;
constexpr int kMonoRows = 25;

// Write at the cursor, the first two at most 255 characters. A position off the screen is ignored.
int MONO_printf(const char* format, ...) VAUN_PRINTF(1);
int MONO_printat(int column, int row, const char* format, ...) VAUN_PRINTF(3);
void MONO_puts(const char* text);

void MONO_clear();
void MONO_setscrolltop(int row);
void MONO_setattr(int attribute);
void MONO_settab(int width);

// Chooses the monochrome (0) or the colour (1) screen.
void MONO_setsegment(int segment);

// A cell of the chosen screen: attribute * 256 + character.
uint16_t MONO_cell(int column, int row);

void MONO_clearstrings(char* first, char* second);
