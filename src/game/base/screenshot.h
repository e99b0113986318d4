// Screenshots, asked for by the keyboard and taken after the next frame.
#pragma once

// Any thread. Only selector 0 exists.
int SCREENSHOT_IsRequested(int selector);
void SCREENSHOT_SetRequest(int selector, int value);

// A screen that shows a picture of its own may have it drawn over the whole screen just before a
// screenshot is saved, in place of what it shows; null for none. Game thread.
void SCREENSHOT_SetPicture(void (*draw)());

// Saves the screen as the first free screenshots\scrnNNN.tga, and says whether it did. Game thread.
bool SCREENSHOT_TakeIfRequested();
