// The one place that says which function enters which screen.
#pragma once

// Fills the dispatcher's table. Call it before WinMain.
void SCREEN_FillTable();
