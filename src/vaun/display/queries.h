// Small questions to the global display, and two ways of pointing the drawing at it.
#pragma once

// Lets go of the drawing target and takes it again, which shows what was drawn. Returns 1.
int GRAPH_refresh();

// Whether pages are flipped, and not copied from a back buffer in software.
bool GRAPH_canflip();

bool GRAPH_bankswitched();

// Selects the 3D driver's back page and returns the driver's answer, or 0 without a driver.
int GRAPH_window2(int ignored);
