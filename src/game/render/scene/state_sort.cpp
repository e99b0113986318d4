#include "game/render/scene/state_sort.h"

#include "vaun/texture/render_state.h"

namespace {

bool g_chosen;

}  // namespace

void StateSort_Choose(bool on) {
  g_chosen = on;
  RENDER_SetZQuery(StateSort_IsOn);
}

bool StateSort_IsOn() { return g_chosen; }
