// The last step before the driver, where a hook can take the primitives instead.
#include "vaun/geom/braxel.h"
#include "vaun/geom/geom.h"

namespace {

GEOMHOOKS g_hooks;

template <typename Entry>
Entry HookOr(Entry hook, Entry driver) {
  return hook ? hook : driver;
}

}  // namespace

void GEOM_setdrawhooks(const GEOMHOOKS& hooks) { g_hooks = hooks; }

void GEOM_drawtri(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c) {
  HookOr(g_hooks.drawtri, g_braxel.drawtri)(a, b, c);
}

void GEOM_drawtrimesh(int count, const BRAXELVERTEX* vertices, const int* indices) {
  HookOr(g_hooks.drawtrimesh, g_braxel.drawtrimesh)(count, vertices, indices);
}

void GEOM_drawquad(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c,
                   const BRAXELVERTEX* d) {
  HookOr(g_hooks.drawquad, g_braxel.drawquad)(a, b, c, d);
}

void GEOM_drawquadmesh(int count, const BRAXELVERTEX* vertices, const int* indices) {
  HookOr(g_hooks.drawquadmesh, g_braxel.drawquadmesh)(count, vertices, indices);
}

void GEOM_drawline(const BRAXELVERTEX* a, const BRAXELVERTEX* b) {
  HookOr(g_hooks.drawline, g_braxel.drawline)(a, b);
}
