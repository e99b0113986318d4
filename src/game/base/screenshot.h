// Screenshots, asked for by the keyboard and taken after the next frame.
#pragma once

// Any thread. Only selector 0 exists.
int SCREENSHOT_IsRequested(int selector);
void SCREENSHOT_SetRequest(int selector, int value);

// Saves the screen as the first free screenshots\scrnNNN.tga, and says whether it did. Game thread.
bool SCREENSHOT_TakeIfRequested();
