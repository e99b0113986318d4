// Colours a model's vertices from the lights in its own space: every light in full, or, for grey
// ambient and directional lights in a match, an ambient and four directions with one grey.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "game/render/lights.h"
#include "game/render/processor_build.h"
#include "game/state/game_setup.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr float kFullLevel = 255;
constexpr float kDistanceScale = 0.01f;
constexpr int kFastDirectionals = 4;
constexpr uint32_t kHighlightGrey = 0xE0;

float Dot(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const VECTOR3& v) { return std::sqrt(Dot(v, v)); }

VECTOR3 Normalised(const VECTOR3& v, float* length) {
  *length = Length(v);
  return *length > 0 ? v * (1 / *length) : VECTOR3{};
}

// At most 1: nearer than the light's reach it adds no more than its colour.
float Attenuation(const KOVLIGHT& light, float distance) {
  const float d = distance * kDistanceScale;
  const float sum = light.attenuation[0] + light.attenuation[1] * d + light.attenuation[2] * d * d;
  return sum > 0 ? std::min(1.0f, 1 / sum) : 1.0f;
}

// The cone's falloff between its outer and inner edges; equal cones are a hard edge.
float ConeInverse(const KOVLIGHT& light) {
  const float spread = light.innercosine - light.outercosine;
  return spread > 0 ? 1 / spread : 1e6f;
}

// To the nearest, halves to even: lrint rounds as nearbyint does, in one instruction.
uint32_t Channel(float value) {
  return static_cast<uint32_t>(std::lrint(std::clamp(value, 0.0f, kFullLevel)));
}

uint32_t Colour(uint32_t alpha, const VECTOR3& sums) {
  return alpha | Channel(sums.x) << 16 | Channel(sums.y) << 8 | Channel(sums.z);
}

// Per object: the ambient sums, and the one direction and strength of the lights that are so
// taken for the whole object.
VECTOR3 PrepareObject(OBJECTLIGHTS& lit, const float* first_position, float ambient_scale) {
  VECTOR3 ambient{};
  const VECTOR3 first =
      first_position ? VECTOR3{first_position[0], first_position[1], first_position[2]} : VECTOR3{};
  for (int i = 0; i < KovNumLights && i < MAX_KOVLIGHTS; ++i) {
    KOVLIGHT& light = lit.lights[i];
    if (light.active != 1) continue;
    switch (light.type) {
      case KOVLIGHT_AMBIENT: ambient = ambient + light.colour * ambient_scale; break;
      case KOVLIGHT_SPOTLIGHT: light.conescale = ConeInverse(light); break;
      case KOVLIGHT_POINTDIRECTIONAL: {
        float distance;
        light.direction = Normalised(light.position - first, &distance);
        light.factor = Attenuation(light, distance);
        break;
      }
      case KOVLIGHT_OBJECTSPOTLIGHT: {
        light.conescale = ConeInverse(light);
        float distance;
        light.toobject = Normalised(light.position - first, &distance);
        light.factor = (Dot(light.direction, light.toobject) - light.outercosine) *
                       light.conescale * Attenuation(light, distance);
        break;
      }
      default: break;
    }
  }
  return {std::min(ambient.x, kFullLevel), std::min(ambient.y, kFullLevel),
          std::min(ambient.z, kFullLevel)};
}

// How much of a light reaches a vertex, or 0.
float Amount(const KOVLIGHT& light, const VECTOR3& normal, const VECTOR3& position) {
  switch (light.type) {
    case KOVLIGHT_POINT: {
      float distance;
      const VECTOR3 way = Normalised(light.position - position, &distance);
      const float g = Dot(normal, way);
      return g > 0 ? g * Attenuation(light, distance) : 0;
    }
    case KOVLIGHT_DIRECTIONAL: return std::max(0.0f, Dot(normal, light.direction));
    case KOVLIGHT_SPOTLIGHT: {
      float distance;
      const VECTOR3 way = Normalised(light.position - position, &distance);
      const float s = (Dot(light.direction, way) - light.outercosine) * light.conescale;
      float g = Dot(normal, way);
      if (s <= 0 || g <= 0) return 0;
      if (s < 1) g *= s;
      return g * Attenuation(light, distance);
    }
    case KOVLIGHT_POINTDIRECTIONAL: {
      const float g = Dot(normal, light.direction);
      return g > 0 ? g * light.factor : 0;
    }
    case KOVLIGHT_OBJECTSPOTLIGHT: {
      float g = Dot(normal, light.toobject);
      if (light.factor <= 0 || g <= 0) return 0;
      if (light.factor < 1) g *= light.factor;
      return g;
    }
    default: return 0;
  }
}

VECTOR3 At(const float* array, int i) { return {array[3 * i], array[3 * i + 1], array[3 * i + 2]}; }

using Four = float __attribute__((vector_size(16)));
using FourMasks = int32_t __attribute__((vector_size(16)));  // a comparison gives 0 or -1

// Up to four directional lights side by side, one to a lane, with the rest of the lanes dark:
// a vertex takes their dot products at once, each in Dot's order, and adds their colours up in the
// table's order, a light whose dot product is not positive adding +0, which changes no sum.
class DirectionalLanes {
 public:
  static constexpr int kLanes = 4;

  void Add(const KOVLIGHT& light, int lane) {
    x_[lane] = light.direction.x;
    y_[lane] = light.direction.y;
    z_[lane] = light.direction.z;
    colours_[lane] = Four{light.colour.x, light.colour.y, light.colour.z, 0};
    const float fields[6] = {light.direction.x, light.direction.y, light.direction.z,
                             light.colour.x,    light.colour.y,    light.colour.z};
    for (int field = 0; field < 6; ++field) {
      const float value = fields[field];
      spread_[lane][field] = Four{value, value, value, value};
    }
    lit_ = std::max(lit_, lane + 1);
  }

  // The lanes that hold a light.
  int Lit() const { return lit_; }

  // The red, green and blue sums in the first three lanes.
  Four Diffuse(const VECTOR3& normal) const {
    const Four g = normal.x * x_ + normal.y * y_ + normal.z * z_;
    const FourMasks lit = g > 0;
    const auto added = [&](int lane) {
      return reinterpret_cast<Four>(reinterpret_cast<FourMasks>(colours_[lane] * g[lane]) &
                                    lit[lane]);
    };
    Four sums = {};
    sums = sums + added(0);
    sums = sums + added(1);
    sums = sums + added(2);
    sums = sums + added(3);
    return sums;
  }

  // Diffuse for four vertices, one to a lane, their normals a field to a row, under the first
  // kLit lights: a row for each of red, green and blue. The dark lanes after them can be left
  // out, as a sum begun from +0 is never -0, and adding +0 to it changes nothing.
  template <int kLit>
  std::array<Four, 3> DiffuseOfFour(const std::array<Four, 3>& normals) const {
    Four red = {}, green = {}, blue = {};
#pragma GCC unroll 4
    for (int lane = 0; lane < kLit; ++lane) {
      const Four(&light)[6] = spread_[lane];
      const Four g = normals[0] * light[0] + normals[1] * light[1] + normals[2] * light[2];
      const FourMasks lit = g > 0;
      red = red + Four(FourMasks(light[3] * g) & lit);
      green = green + Four(FourMasks(light[4] * g) & lit);
      blue = blue + Four(FourMasks(light[5] * g) & lit);
    }
    return {red, green, blue};
  }

 private:
  Four x_ = {}, y_ = {}, z_ = {};
  Four colours_[kLanes] = {};
  Four spread_[kLanes][6] = {};  // each light's direction and colour, each field in every lane
  int lit_ = 0;
};

// The lights that each vertex adds up, in table order: the active ones other than the ambient,
// picked once for the object.
class VertexLights {
 public:
  explicit VertexLights(const OBJECTLIGHTS& lit) {
    bool directional = true;  // every one of them
    for (int l = 0; l < KovNumLights && l < MAX_KOVLIGHTS; ++l) {
      const KOVLIGHT& light = lit.lights[l];
      if (light.active != 1 || light.type == KOVLIGHT_AMBIENT) continue;
      directional = directional && light.type == KOVLIGHT_DIRECTIONAL;
      if (count_ < DirectionalLanes::kLanes) lanes_.Add(light, count_);
      lights_[count_++] = &light;
    }
    side_by_side_ = directional && count_ <= DirectionalLanes::kLanes;
  }

  // Null unless the lights go side by side.
  const DirectionalLanes* SideBySide() const { return side_by_side_ ? &lanes_ : nullptr; }

  VECTOR3 Diffuse(const VECTOR3& normal, const VECTOR3& position) const {
    VECTOR3 sums{};
    for (const KOVLIGHT* light : std::span(lights_, count_)) {
      const float g = Amount(*light, normal, position);
      if (g > 0) sums = sums + light->colour * g;
    }
    return sums;
  }

 private:
  const KOVLIGHT* lights_[MAX_KOVLIGHTS];
  int count_ = 0;
  DirectionalLanes lanes_;
  bool side_by_side_;
};

// Colour()'s channel of each lane: clamped as std::clamp does it (a NaN passes), and rounded by
// adding and taking away 2^23, which leaves a number from 0 to 255 whole in the rounding mode that
// lrint takes; a NaN is 0, as lrint's cast to 32 bits leaves it.
FourMasks Levels(Four sums) {
  const Four zero = {}, full = {kFullLevel, kFullLevel, kFullLevel, kFullLevel};
  constexpr float kWhole = 0x1p23f;
  const Four whole = {kWhole, kWhole, kWhole, kWhole};
  const Four below_full = full < sums ? full : sums;
  const Four clamped = below_full < zero ? zero : below_full;
  return __builtin_convertvector((clamped + whole) - whole, FourMasks) & (sums == sums);
}

// Colour() of the sums in the first three lanes, the three channels at once.
uint32_t ColourOfLanes(uint32_t alpha, Four sums) {
  const FourMasks levels = Levels(sums);
  return alpha | uint32_t(levels[0]) << 16 | uint32_t(levels[1]) << 8 | uint32_t(levels[2]);
}

// Four vertices' normals from the array, a field to a row.
std::array<Four, 3> FourNormals(const float* array, int first) {
  const float* n = array + 3 * first;
  return {Four{n[0], n[3], n[6], n[9]}, Four{n[1], n[4], n[7], n[10]},
          Four{n[2], n[5], n[8], n[11]}};
}

// Four vertices lit side by side, one to a lane, with the steps that each takes alone.
template <int kLit>
void LightFourDirectional(BRAXELVERTEX* vertices, const std::array<Four, 3>& normals,
                          const DirectionalLanes& lanes, const Four& base) {
  const std::array<Four, 3> diffuse = lanes.DiffuseOfFour<kLit>(normals);
  FourMasks colours = {};
  constexpr int kShifts[3] = {16, 8, 0};
#pragma GCC unroll 3
  for (int channel = 0; channel < 3; ++channel)
    colours |= Levels(base[channel] + diffuse[channel]) << kShifts[channel];
#pragma GCC unroll 4
  for (int lane = 0; lane < 4; ++lane) {
    uint32_t& colour = vertices[lane].colour;
    colour = (colour & 0xFF000000u) | uint32_t(colours[lane]);
  }
}

// The vertices lit four at a time under the first kLit lights; returns how many it lit.
template <int kLit>
[[gnu::flatten]] int LightFours(int count, BRAXELVERTEX* vertices, const float* normals,
                                const DirectionalLanes& lanes, Four base) {
  int i = 0;
  for (; i + 4 <= count; i += 4)
    LightFourDirectional<kLit>(vertices + i, FourNormals(normals, i), lanes, base);
  return i;
}

using FourLighting = decltype(&LightFours<0>);

void LightFull(int count, BRAXELVERTEX* vertices, const float* normals, const float* positions) {
  OBJECTLIGHTS lit = KOVLIGHT_WorkingLights();
  const VECTOR3 ambient = PrepareObject(lit, positions, 1);
  const VertexLights reach(lit);
  if (const DirectionalLanes* lanes = reach.SideBySide()) {
    const Four base = {ambient.x, ambient.y, ambient.z, 0};
    using render_build::OfProcessor;
    constexpr FourLighting (*kByLights[])() = {
        OfProcessor<LightFours<0>>, OfProcessor<LightFours<1>>, OfProcessor<LightFours<2>>,
        OfProcessor<LightFours<3>>, OfProcessor<LightFours<4>>};
    int i = kByLights[std::clamp(lanes->Lit(), 0, DirectionalLanes::kLanes)]()(
        count, vertices, normals, *lanes, base);
    for (; i < count; ++i) {
      const Four sums = base + lanes->Diffuse(At(normals, i));
      vertices[i].colour = ColourOfLanes(vertices[i].colour & 0xFF000000u, sums);
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    const VECTOR3 sums = ambient + reach.Diffuse(At(normals, i), At(positions, i));
    vertices[i].colour = Colour(vertices[i].colour & 0xFF000000u, sums);
  }
}

// Slot 0 is the ambient and 1-4 the directions, whatever they say of themselves.
void LightFast(int count, BRAXELVERTEX* vertices, const float* normals, bool highlight) {
  const OBJECTLIGHTS& lit = KOVLIGHT_WorkingLights();
  for (int i = 0; i < count; ++i) {
    const VECTOR3 normal = At(normals, i);
    if (highlight && normal.z > 0) {
      vertices[i].colour = (vertices[i].colour & 0xFF000000u) | kHighlightGrey << 16 |
                           kHighlightGrey << 8 | kHighlightGrey;
      continue;
    }
    float grey = lit.lights[0].colour.x;
    for (int l = 1; l <= kFastDirectionals; ++l)
      grey += std::max(0.0f, Dot(normal, lit.lights[l].direction)) * lit.lights[l].colour.x;
    const uint32_t level = Channel(grey);
    vertices[i].colour = 0xFF000000u | level << 16 | level << 8 | level;
  }
}

}  // namespace

void KOVLIGHT_LightVertices(int count, BRAXELVERTEX* vertices, const float* normals,
                            const float* positions, bool highlight) {
  if (count <= 0 || !vertices || !normals || !positions) return;
  if (KOVLIGHT_WorkingLights().full || !g_bInMatch || GAMESETUP.courtflag) {
    LightFull(count, vertices, normals, positions);
  } else {
    LightFast(count, vertices, normals, highlight);
  }
}

void KOVLIGHT_LightVerticesScaled(int count, BRAXELVERTEX* vertices, const float* normals,
                                  const float* positions, const float scales[2]) {
  if (count <= 0 || !vertices || !normals || !positions) return;
  OBJECTLIGHTS lit = KOVLIGHT_WorkingLights();
  const VECTOR3 ambient = PrepareObject(lit, positions, scales[0]);
  const VertexLights reach(lit);
  for (int i = 0; i < count; ++i) {
    const VECTOR3 sums = ambient + reach.Diffuse(At(normals, i), At(positions, i)) * scales[1];
    vertices[i].colour = Colour(vertices[i].colour & 0xFF000000u, sums);
  }
}
