// The mouse cursor, which the front end draws itself on top of each frame. Any thread.
#pragma once

struct SHAPE;

// Loads the cursors and shows the first.
void MOUSE_Init();
void MOUSE_Free();

void MOUSE_SelectCursor(int index);
int MOUSE_GetCursorIndex();

void MOUSE_Show();
void MOUSE_Hide();

// Where the cursor was last drawn; (0, 0) while it is hidden.
void MOUSE_GetPos(int* x, int* y);
void MOUSE_SetPosValues(int x, int y);
int MOUSE_GetState();

// Moves the system's pointer to a point of the main window.
void MOUSE_SetPos(int x, int y);

// Makes a picture follow the cursor, until null is attached. The shape must last until then.
void MOUSE_AttachShape(SHAPE* shape, int dx, int dy);

// For the frame, under FELOCK. With the software driver MOUSE_Erase puts back what MOUSE_Draw
// covered.
void MOUSE_UpdatePos();
void MOUSE_Draw();
void MOUSE_Erase();
