// The backboard's shake after a rim-rattling shot: the basket's bars bend and the glass and ring
// move with an oscillation that dies away. Game thread.
#pragma once

#include <cstdint>

// At the renderer's start, once the basket is split, and at its stop (which puts the bars back).
void Shake_Init();
void Shake_Free();

// Starts a shake of basket 0 or 1; an amplitude of 1 or less starts none. A held shake stops at
// the top of its swing until it is released.
void Shake_Start(int end, float amplitude);
void Shake_Hold(int end, float amplitude);
void Shake_Release();
// Kinds 0-3 shake basket 0 from gentle to hard, 4 holds the hardest, 5 releases.
void Shake_StartKind(int kind);

// Once a camera update while a shake runs, by the timer's ticks; nothing during a replay.
void Shake_Step();
void Shake_StepTo(uint32_t ticks);

bool Shake_IsRunning();
// How far the glass and ring of an end stand raised now; 0 when that end is still.
float Shake_Displacement(int end);
// The end that shakes, or -1.
int Shake_End();

// Bends the bars for a draw of the shaking end, and puts their heights back.
void Shake_Apply();
void Shake_Restore();
