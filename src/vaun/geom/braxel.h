// Loads a 3D driver, opens its window, and holds the entries through which everything calls it.
// Loading and closing belong to the game thread.
#pragma once

#include "braxd/driver.h"

// The loaded driver's entries; all null while there is none.
extern BRAXELTABLE g_braxel;

// Closes the loaded driver and loads `name`, or BRAXEL_DRIVERNAME when that is set and the name
// does not begin with '!'. A null name only closes. 1 on success.
int BRAXEL_setdriver(const char* name);

// Loads the library `name`, or that name with a 'z' appended. One that is not found gives 0
// quietly; one that is not a driver is reported. Either leaves the entries as they were.
int BRAXEL_opendll(const char* name);
void BRAXEL_closedll();

// The name given to the last successful load.
const char* BRAXEL_drivername();

// Keep the library and its entries in one of eight sets, and bring them back. Set 0 is empty, and
// stands in for any number out of range.
void BRAXEL_saveset(int set);
void BRAXEL_selectset(int set);
int BRAXEL_currentset();

// Opens the main window if need be and starts the driver on it: full screen for mode 0, else in a
// fresh window on the desktop. Non-zero while the driver's window is open.
int BRAXEL_openwindow(int mode);

// Stops the driver, and with `closemain` closes the main window too. Always 0.
int BRAXEL_closewindow(int closemain);

// Takes back all of the driver's texture memory.
void BRAXEL_resettextures();

// Changes whenever every texture is lost: by that reset, or with the driver or its window. A handle
// from before may by now name another's texture.
uint32_t BRAXEL_texturegeneration();

// While hooked, selecting a page of the driver also makes it the current 2D window.
void BRAXEL_hookwindow();
void BRAXEL_unhookwindow();

// The driver page that is the current 2D window, or 0.
int BRAXEL_getwindowbuffer();

// The number of the display mode in use, or 0.
int BRAXEL_getvideomode();
void BRAXEL_notevideomode(int mode);

// How often the driver has said that the display changed.
uint32_t BRAXEL_displaychanges();
