#include "game/render/lights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/base/vpath.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/gfx/pixels/colour.h"

KOVLIGHT KOVLIGHT_Table[MAX_KOVLIGHTS];
int KovNumLights;
float KovLightScale = 1;

namespace {

constexpr float kFullLevel = 255;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.2957763671875f;
constexpr float kBrightnessStep = 0.1f;
constexpr int kPlainSpotTexture = 2;
constexpr int kLastSpotTexture = 3;

OBJECTLIGHTS g_objectLights;

template <typename T>
T Read(const void* source) {
  T value;
  std::memcpy(&value, source, sizeof value);
  return value;
}

void Write(void* destination, auto value) { std::memcpy(destination, &value, sizeof value); }

bool IsLight(int lightID) {
  ASSERT(lightID >= 0 && lightID < MAX_KOVLIGHTS);
  return lightID >= 0 && lightID < MAX_KOVLIGHTS;
}

bool IsPoint(int type) { return type == KOVLIGHT_POINT || type == KOVLIGHT_POINTDIRECTIONAL; }
bool IsSpot(int type) { return type == KOVLIGHT_SPOTLIGHT || type == KOVLIGHT_OBJECTSPOTLIGHT; }

void SetType(KOVLIGHT* light, int type) {
  const int old = light->type;
  light->type = type;
  if (old == type || (IsPoint(old) && IsPoint(type)) || (IsSpot(old) && IsSpot(type))) return;
  if (IsPoint(old)) {
    constexpr float kGentleFalloff[] = {0, 0.003f, 0};
    light->position = {};
    std::ranges::copy(kGentleFalloff, light->attenuation);
  } else {
    if (IsSpot(type)) light->spottexture = kPlainSpotTexture;
    light->direction = {0, 1, 0};
  }
}

void SetColour(KOVLIGHT* light, COORD3 colour) {
  const auto level = [](float share) { return std::clamp(share * kFullLevel, 0.0f, kFullLevel); };
  light->colour = {level(colour.x), level(colour.y), level(colour.z)};
}

void SetActive(int id, int state) {
  KOVLIGHT& light = KOVLIGHT_Table[id];
  light.active = g_objectLights.lights[id].active = state;
  if (std::ranges::count(light.attenuation, 0.0f) == 3) light.attenuation[0] = 1;
}

float ConeCosine(float degrees) {
  return std::cos(std::clamp(degrees, 0.0f, 180.0f) * kRadiansPerDegree);
}

bool NeedsFullLighting(const KOVLIGHT& light) {
  const bool grey = light.colour.x == light.colour.y && light.colour.y == light.colour.z;
  return !grey || (light.type != KOVLIGHT_AMBIENT && light.type != KOVLIGHT_DIRECTIONAL);
}

// A count, the whole table, and the scale.
constexpr int FileSize(int record_size) {
  return sizeof(int32_t) + MAX_KOVLIGHTS * record_size + sizeof(float);
}

}  // namespace

void KOVLIGHT_Set(int lightID, int parameter, const void* values) {
  if (!IsLight(lightID)) return;
  KOVLIGHT& light = KOVLIGHT_Table[lightID];
  const int whole = Read<int>(values);
  const float real = Read<float>(values);
  switch (parameter) {
    case KOVLP_TYPE: SetType(&light, whole); break;
    case KOVLP_COLOUR: SetColour(&light, Read<COORD3>(values)); break;
    case KOVLP_COLOURRGB:
      light.colour = {float(RedOf(whole)), float(GreenOf(whole)), float(BlueOf(whole))};
      break;
    case KOVLP_INTENSITY: SetColour(&light, {real, real, real}); break;
    case KOVLP_POSITION: light.position = Read<COORD3>(values); break;
    case KOVLP_DIRECTION:
      if (const auto way = Read<COORD3>(values); way != COORD3{})
        VECTOR_normalize(way, &light.direction);
      break;
    case KOVLP_INNERCONE: light.innercosine = std::max(ConeCosine(real), light.outercosine); break;
    case KOVLP_OUTERCONE:
      light.outercosine = std::min(std::max(ConeCosine(real), 0.0f), light.innercosine);
      break;
    case KOVLP_ACTIVESTATE: SetActive(lightID, whole); break;
    case KOVLP_CONST_ATTEN:
    case KOVLP_LINEAR_ATTEN:
    case KOVLP_QUADRATIC_ATTEN:
      light.attenuation[parameter - KOVLP_CONST_ATTEN] = std::max(real, 0.0f);
      break;
    case KOVLP_SPOTTEXTURE: light.spottexture = std::clamp(whole, 0, kLastSpotTexture); break;
  }
}

void KOVLIGHT_Get(int lightID, int parameter, void* values) {
  if (!IsLight(lightID)) return;
  const KOVLIGHT& light = KOVLIGHT_Table[lightID];
  const auto [red, green, blue] = light.colour;
  switch (parameter) {
    case KOVLP_TYPE: return Write(values, light.type);
    case KOVLP_COLOUR: return Write(values, light.colour * (1 / kFullLevel));
    case KOVLP_COLOURRGB: return Write(values, MakeArgb(0, red, green, blue));
    case KOVLP_INTENSITY: return Write(values, red / kFullLevel);
    case KOVLP_POSITION: return Write(values, light.position);
    case KOVLP_DIRECTION: return Write(values, light.direction);
    case KOVLP_INNERCONE: return Write(values, std::acos(light.innercosine) * kDegreesPerRadian);
    case KOVLP_OUTERCONE: return Write(values, std::acos(light.outercosine) * kDegreesPerRadian);
    case KOVLP_ACTIVESTATE: return Write(values, light.active);
    case KOVLP_CONST_ATTEN:
    case KOVLP_LINEAR_ATTEN:
    case KOVLP_QUADRATIC_ATTEN:
      return Write(values, light.attenuation[parameter - KOVLP_CONST_ATTEN]);
    case KOVLP_SPOTTEXTURE: return Write(values, light.spottexture);
  }
}

// These all leave room for three values, whatever the parameter.
void KOVLIGHT_Seti(int light, int parameter, int value) {
  const int values[3] = {value};
  KOVLIGHT_Set(light, parameter, values);
}

void KOVLIGHT_Setf(int light, int parameter, float value) {
  KOVLIGHT_Setv(light, parameter, value, 0, 0);
}

void KOVLIGHT_Setv(int light, int parameter, float a, float b, float c) {
  const COORD3 values = {a, b, c};
  KOVLIGHT_Set(light, parameter, &values);
}

int KOVLIGHT_Geti(int light, int parameter) {
  int values[3] = {};
  KOVLIGHT_Get(light, parameter, values);
  return values[0];
}

float KOVLIGHT_Getf(int light, int parameter) {
  COORD3 values = {};
  KOVLIGHT_Get(light, parameter, &values);
  return values.x;
}

void KOVLIGHT_Reset() {
  KovLightScale = 1;
  std::ranges::fill(KOVLIGHT_Table, KOVLIGHT{});
}

void KOVLIGHT_StepBrightness(bool up) {
  KovLightScale = std::max(KovLightScale + (up ? kBrightnessStep : -kBrightnessStep), 0.0f);
}

void KOVLIGHT_AimAt(int light, COORD3 point) {
  constexpr float kNearlyAbove = 0.05f;
  COORD3 position = {};
  KOVLIGHT_Get(light, KOVLP_POSITION, &position);
  COORD3 way = position - point;
  // A beam that points straight down has no sideways direction to lay its pool out by.
  if (std::abs(way.x) < kNearlyAbove && std::abs(way.z) < kNearlyAbove) way.z -= 2 * kNearlyAbove;
  KOVLIGHT_Set(light, KOVLP_DIRECTION, &way);
}

const OBJECTLIGHTS& KOVLIGHT_TransformToObject(const MATRIX3& matrix, const VECTOR3& translation) {
  std::ranges::copy(KOVLIGHT_Table, g_objectLights.lights);
  g_objectLights.full = false;
  for (KOVLIGHT& light : g_objectLights.lights) {
    if (light.active != 1) continue;
    if (IsPoint(light.type) || IsSpot(light.type))
      light.position = light.position * matrix + translation;
    if (light.type == KOVLIGHT_DIRECTIONAL || IsSpot(light.type))
      light.direction = light.direction * matrix;
    g_objectLights.full |= NeedsFullLighting(light);
  }
  return g_objectLights;
}

const OBJECTLIGHTS& KOVLIGHT_WorkingLights() { return g_objectLights; }

void KOVLIGHT_LoadRange(const char* name, const char* folder, int first, int last,
                        int destination) {
  if (destination < 0 || first < 0 || last >= MAX_KOVLIGHTS) return;
  const int count = std::min(last - first + 1, MAX_KOVLIGHTS - destination);
  if (count <= 0) return;
  char path[kPathSize];
  const MemPtr<uint8_t> file(static_cast<uint8_t*>(
      FILE_loadatomicq(*folder ? VPATH_MakePath(path, folder, name) : name, kMemTop)));
  if (!file) return;

  // The records of older files end before the spot texture.
  const int size = MEM_blocksize(file.get());
  const int record_size =
      size >= FileSize(sizeof(KOVLIGHT)) ? sizeof(KOVLIGHT) : offsetof(KOVLIGHT, spottexture);
  if (size < FileSize(record_size)) return;
  const uint8_t* records = file.get() + sizeof(int32_t);
  for (int i = 0; i < count; ++i) {
    KOVLIGHT& light = KOVLIGHT_Table[destination + i];
    std::memcpy(&light, records + (first + i) * record_size, record_size);
    light.spottexture = std::clamp(light.spottexture, 0, kLastSpotTexture);
  }
  if (count == MAX_KOVLIGHTS) {
    KovNumLights = std::clamp(Read<int32_t>(file.get()), 0, MAX_KOVLIGHTS);
    KovLightScale = Read<float>(records + MAX_KOVLIGHTS * record_size);
  } else {
    KovNumLights = std::max(KovNumLights, destination + count);
  }
}

void KOVLIGHT_LoadFile(const char* name) {
  KOVLIGHT_LoadRange(name, "miscgame", 0, MAX_KOVLIGHTS - 1, 0);
}
