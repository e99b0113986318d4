// Texts that keep their layout.
#include <algorithm>
#include <new>

#include "vaun/font/font_record.h"

namespace {

std::span<GLYPHQUAD> QuadsOf(const FONTMESH& mesh) {
  return {mesh.quads, static_cast<size_t>(mesh.vertexcount / 4)};
}

bool Exists(const FONTMESH* mesh, const char* caller) {
  if (!mesh) ERROR_report("%s - NULL mesh\n", caller);
  return mesh;
}

}  // namespace

FONTMESH* FONT_makemesh(FONT* font, float x, float y, const char* text) {
  const FONTOPS& ops = FONT_currentops();
  const TextLayout layout = FONT_layout(*font, x, y, text, font->clipping);
  const int count = layout.quads.size();
  void* header = ops.allocate(sizeof(FONTMESH));
  if (!header) return nullptr;
  auto* quads = static_cast<GLYPHQUAD*>(ops.allocate(std::max(count, 1) * sizeof(GLYPHQUAD)));
  if (!quads) {
    ops.free(header);
    return nullptr;
  }
  std::ranges::copy(layout.quads, quads);
  return new (header) FONTMESH{font, 4 * count, quads, x, y, font->z, layout.endx, layout.leftx};
}

void FONT_movemesh(FONTMESH* mesh, float x, float y, float z) {
  if (!Exists(mesh, "FONT_movemesh")) return;
  for (GLYPHQUAD& quad : QuadsOf(*mesh)) {
    for (BRAXELVERTEX& corner : quad.corner) {
      corner.x += x - mesh->x;
      corner.y += y - mesh->y;
      corner.z += z - mesh->z;
    }
  }
  mesh->x = x;
  mesh->y = y;
  mesh->z = z;
}

int FONT_drawmesh(const FONTMESH* mesh) {
  if (!Exists(mesh, "FONT_drawmesh")) return 0;
  const std::span<GLYPHQUAD> quads = QuadsOf(*mesh);
  std::vector<GLYPHQUAD> copy(quads.begin(), quads.end());
  return FONT_drawquads(mesh->font, copy);
}

void FONT_freemesh(FONTMESH* mesh) {
  if (!Exists(mesh, "FONT_freemesh")) return;
  FONT_currentops().free(mesh->quads);
  FONT_currentops().free(mesh);
}
