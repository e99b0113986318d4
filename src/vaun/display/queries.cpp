#include "vaun/display/queries.h"

#include "vaun/display/direct_draw.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/windows/window.h"

int GRAPH_refresh() {
  DRAWSTATE state;
  GRAPH_savestate(&state);
  WINDOW_release();
  GRAPH_restorestate(&state);
  return 1;
}

// Every device of the platform can flip.
bool GRAPH_canflip() {
  const DISPLAY& display = *DDRAW_display();
  return display.direct_draw && !display.software_back_buffer && !display.force_software;
}

bool GRAPH_bankswitched() {
  int width, height, depth_mask;
  bool bank_switched;
  return DDRAW_displaycaps(nullptr, &width, &height, &bank_switched, &depth_mask) && bank_switched;
}

int GRAPH_window2(int) { return g_braxel.window ? g_braxel.window(braxel::kBackPage) : 0; }
