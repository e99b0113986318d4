#include "vaun/geom/geom.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "vaun/core/memory/memory.h"
#include "vaun/geom/camera.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/outcode.h"

using namespace geom;

uint8_t GEOM_andcodes = 0xFF;
uint8_t GEOM_orcodes = 0;

namespace {

// Stands in for 1 / 0, and puts a point in the plane of the eye in front of any near plane.
constexpr float kRhwAtEye = 10000;

struct Settings {
  const MATRIX3* rotation;
  const VECTOR3* translation;
  const int* indices;
  VECTOR3* view;
  uint8_t* outcodes;
  const int* copy_counts;
  void* copies;
  uint8_t* copy_outcodes;
  int in_stride = sizeof(VECTOR3);
  int out_stride = sizeof(BRAXELVERTEX);
};
Settings g_settings;

// Puts the settings back at the end of the scope.
class ScopedSettings {
 public:
  ~ScopedSettings() { g_settings = saved_; }

 private:
  const Settings saved_ = g_settings;
};

uint32_t UsableFlags(uint32_t flags) {
  const Settings& set = g_settings;
  if (!set.indices) flags &= ~kIndexed;
  if (!set.rotation) flags &= ~kRotate;
  if (!set.translation) flags &= ~kTranslate;
  if (!set.view) flags &= ~kKeepView;
  if (!set.outcodes) flags &= ~kOutcodes;
  const bool codes_have_room = !(flags & kOutcodes) || set.copy_outcodes;
  if (!set.copy_counts || !set.copies || !codes_have_room || (flags & kIndexed)) {
    flags &= ~kReplicate;
  }
  return flags;
}

// The records of a caller's array, which may be of any size and lie at any address.
template <typename Byte>
struct Records {
  Byte* base;
  ptrdiff_t stride;

  template <typename T>
  T Read(int index) const {
    T value;
    std::memcpy(&value, base + index * stride, sizeof value);
    return value;
  }

  template <typename T>
  void Write(int index, const T& value) const {
    std::memcpy(base + index * stride, &value, sizeof value);
  }
};
using Input = Records<const std::byte>;
using Output = Records<std::byte>;

ScreenPosition Project(const VECTOR3& point, const PROJECTION& view) {
  const float rhw = point.z == 0 ? kRhwAtEye : 1 / point.z;
  return {point.x * view.scalex * rhw + view.centrex, view.centrey - point.y * view.scaley * rhw,
          (point.z - view.znear) * view.zscale, rhw};
}

template <bool kRotating, bool kProjecting>
void Transform(uint32_t flags, int count, Input input, Output output) {
  // Local copies stay in registers, where the stores to the output cannot alias them.
  const MATRIX3 rotation = kRotating ? *g_settings.rotation : kIdentityMatrix;
  const VECTOR3 translation = flags & kTranslate ? *g_settings.translation : VECTOR3{};
  const PROJECTION projection = g_projection;
  const int* const indices = flags & kIndexed ? g_settings.indices : nullptr;
  VECTOR3* const view = flags & kKeepView ? g_settings.view : nullptr;

  for (int n = 0; n < count; ++n) {
    const int index = indices ? indices[n] : n;
    VECTOR3 point = input.Read<VECTOR3>(index);
    if constexpr (kRotating) point = point * rotation;
    point = point + translation;
    if constexpr (kProjecting) {
      if (view) view[index] = point;
      output.Write(index, Project(point, projection));
    } else {
      output.Write(index, point);
    }
  }
}

// By whether the points are rotated, then by whether they are projected.
constexpr decltype(&Transform<false, false>) kTransforms[2][2] = {
    {Transform<false, false>, Transform<false, true>},
    {Transform<true, false>, Transform<true, true>},
};

void MakeOutcodes(uint32_t flags, int count, Output vertices) {
  const ClipVolume volume = g_clipVolume;
  const int* const indices = flags & kIndexed ? g_settings.indices : nullptr;
  uint8_t* const codes = g_settings.outcodes;
  uint8_t all = 0xFF;
  uint8_t any = 0;
  for (int n = 0; n < count; ++n) {
    const int index = indices ? indices[n] : n;
    const uint8_t code = volume.Outcode(vertices.Read<ScreenPosition>(index));
    codes[index] = code;
    all &= code;
    any |= code;
  }
  GEOM_andcodes = all;
  GEOM_orcodes = any;
}

void Replicate(uint32_t flags, int count, Output vertices) {
  const Settings set = g_settings;
  const Output copies = {static_cast<std::byte*>(set.copies), vertices.stride};
  int next = 0;
  for (int source = 0; source < count; ++source) {
    for (int left = set.copy_counts[source]; left > 0; --left, ++next) {
      copies.Write(next, vertices.Read<ScreenPosition>(source));
      if (flags & kOutcodes) set.copy_outcodes[next] = set.outcodes[source];
    }
  }
}

}  // namespace

const MATRIX3* GEOM_setrotation(const MATRIX3* matrix) {
  return std::exchange(g_settings.rotation, matrix);
}

const VECTOR3* GEOM_settranslation(const VECTOR3* translation) {
  return std::exchange(g_settings.translation, translation);
}

uint8_t* GEOM_setoutcodes(uint8_t* codes) { return std::exchange(g_settings.outcodes, codes); }

int GEOM_setinstride(int bytes) {
  return std::exchange(g_settings.in_stride, bytes ? bytes : Settings{}.in_stride);
}

int GEOM_setstride(int bytes) {
  return std::exchange(g_settings.out_stride, bytes ? bytes : Settings{}.out_stride);
}

const int* GEOM_setrepcounts(const int* counts) {
  return std::exchange(g_settings.copy_counts, counts);
}

void* GEOM_setrepdest(void* vertices) { return std::exchange(g_settings.copies, vertices); }

uint8_t* GEOM_setrepoutcodes(uint8_t* codes) {
  return std::exchange(g_settings.copy_outcodes, codes);
}

const int* GEOM_setindexlist(const int* indices) {
  return std::exchange(g_settings.indices, indices);
}

VECTOR3* GEOM_setviewarray(VECTOR3* points) { return std::exchange(g_settings.view, points); }

uint32_t GEOM_draw(uint32_t flags, int count, const void* input, void* output) {
  if (count < 1 || !input || !output) return 0;
  flags = UsableFlags(flags);
  const Input points = {static_cast<const std::byte*>(input), g_settings.in_stride};
  const Output vertices = {static_cast<std::byte*>(output), g_settings.out_stride};
  if (flags & kToScreen) {
    kTransforms[(flags & kRotate) != 0][(flags & kProject) != 0](flags, count, points, vertices);
  }
  if (flags & kOutcodes) MakeOutcodes(flags, count, vertices);
  if (flags & kReplicate) Replicate(flags, count, vertices);
  return flags;
}

void GEOM_transformpoints(int count, const void* input, const MATRIX3* matrix, VECTOR3* output) {
  GEOM_drawpositionsex(count, input, matrix, nullptr, output, sizeof(VECTOR3));
}

void GEOM_drawpositionsex(int count, const void* input, const MATRIX3* matrix,
                          const VECTOR3* translation, void* output, int stride) {
  const ScopedSettings scope;
  GEOM_setrotation(matrix);
  GEOM_settranslation(translation);
  GEOM_setstride(stride);
  GEOM_draw(kRotate | kTranslate, count, input, output);
}

void GEOM_projectpoint(const VECTOR3& point, float* x, float* y, float* z, float* rhw,
                       uint8_t* outcode) {
  const ScopedSettings scope;
  GEOM_setoutcodes(outcode);
  ScreenPosition position;
  GEOM_draw(kProject | kOutcodes, 1, &point, &position);
  if (x) *x = position.x;
  if (y) *y = position.y;
  if (z) *z = position.z;
  if (rhw) *rhw = position.rhw;
}

void GEOM_unproject(float x, float y, VECTOR3* direction) {
  const PROJECTION& view = g_projection;
  *direction = {(x - view.centrex) / view.scalex, (view.centrey - y) / view.scaley, 1};
}

int GEOM_classifypoints(int count, const VECTOR3* points) {
  const ScopedSettings scope;
  uint8_t code;
  GEOM_setoutcodes(&code);
  uint8_t all = 0xFF;
  uint8_t any = 0;
  for (int i = 0; i < count; ++i) {
    ScreenPosition position;
    GEOM_draw(kToScreen | kOutcodes, 1, &points[i], &position);
    all &= code;
    any |= code;
  }
  if (all) return kOutside;
  return any ? kCrossing : kInside;
}

int GEOM_boxvisible(int count, const VECTOR3* points, int quadcount, const int* quads) {
  const MemPtr<BRAXELVERTEX> vertices(static_cast<BRAXELVERTEX*>(
      MEM_alloc("temp", count * sizeof(BRAXELVERTEX), MEM_defaultflags)));
  const MemPtr<uint8_t> codes(static_cast<uint8_t*>(MEM_alloc("temp2", count, MEM_defaultflags)));
  if (!vertices || !codes) return kInside;  // better drawn for nothing than missing

  GEOM_setstride(sizeof(BRAXELVERTEX));  // callers count on its staying
  const ScopedSettings scope;
  GEOM_setoutcodes(codes.get());
  GEOM_draw(kToScreen | kOutcodes, count, points, vertices.get());
  return CLIP_testquadlist(quadcount, vertices.get(), quads, codes.get());
}

int GEOM_spherevisible(const VECTOR3& centre, float radius) {
  VECTOR3 seen = centre;
  GEOM_draw(kRotate | kTranslate, 1, &centre, &seen);
  return SPHERE_visible(seen, radius);
}
