// The program as the desktop knows it.
#pragma once

#include <cstdint>

// Names the application, unless it has a name, and returns 0. When a copy already runs from the
// same install folder, its window comes forward and this one ends instead.
int SYS_singleinstance(const char* name);

// The main window's title and class name: the name given above, else the program's path.
const char* SYS_applicationname();

struct SCREENSIZE {
  int width;
  int height;
  int depth;  // always 0
};

void SYS_getscreensize(SCREENSIZE* size);

int SYS_bitcount(uint32_t value);

// A line of text that input code leaves for the game; null while it is empty.
const char* SYS_textbuffer();
void SYS_settextbuffer(const char* text);
