// The pointer as the main window last saw it, in client coordinates. Any thread.
#pragma once

enum CURSORBUTTONS { CURSOR_LEFT = 1, CURSOR_RIGHT = 2, CURSOR_MIDDLE = 4 };

// Limits the cursor to the screen, and makes it follow the main window's mouse messages.
void CURSOR_init();

void CURSOR_setlimits(int min_x, int min_y, int max_x, int max_y);
// Here and below, each output may be null.
void CURSOR_getlimits(int* min_x, int* min_y, int* max_x, int* max_y);
void CURSOR_getpos(int* buttons, int* x, int* y);
// The same, but all 0 before CURSOR_init.
void CURSOR_read(int* buttons, int* x, int* y);

// Clamps the point and moves the system's pointer there.
void CURSOR_setpos(int x, int y);

// A mouse message of the main window. With `notify`, the move callback gets the buttons.
void CURSOR_move(int x, int y, int buttons, bool notify);
void CURSOR_setmovecallback(void (*callback)(int buttons));

// For child windows, whose mouse messages pass the main window by: store the value as it is.
void CURSOR_storepos(int x, int y);
void CURSOR_storebutton(CURSORBUTTONS button, bool down);

// Count up and down, and return the count.
int CURSOR_show();
int CURSOR_hide();
