// The light tools for tuning an arena: the table written out as the source calls that make it,
// and saved and loaded as numbered light files.

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/render/lights.h"
#include "game/state/actor.h"
#include "game/state/felock.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/file/loading/whole_file.h"

namespace {

constexpr int kMostDumps = 100;

// The text is built whole and written in one go through the game's own files.
struct Text {
  std::string text;
  [[gnu::format(printf, 2, 3)]] void Add(const char* format, ...) {
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    text += line;
  }
};

const char* TypeName(int type) {
  static constexpr const char* kNames[] = {"KOVLIGHT_AMBIENT",          "KOVLIGHT_POINT",
                                           "KOVLIGHT_DIRECTIONAL",      "KOVLIGHT_SPOTLIGHT",
                                           "KOVLIGHT_POINTDIRECTIONAL", "KOVLIGHT_OBJECTSPOTLIGHT"};
  return type >= 0 && type < static_cast<int>(std::size(kNames)) ? kNames[type]
                                                                 : "KOVLIGHT_AMBIENT";
}

void Vector(Text& out, const COORD3& v, const char* parameter) {
  out.Add("\tv.x = %ff;\n\tv.y = %ff;\n\tv.z = %ff;\n", v.x, v.y, v.z);
  out.Add("\tKOVLIGHT_Set(KovNumLights, %s, &v);\n", parameter);
}

void DumpLight(Text& out, int slot) {
  const KOVLIGHT& light = KOVLIGHT_Table[slot];
  const int type = light.type;
  const bool spot = type == KOVLIGHT_SPOTLIGHT || type == KOVLIGHT_OBJECTSPOTLIGHT;
  const bool point = type == KOVLIGHT_POINT || type == KOVLIGHT_POINTDIRECTIONAL;
  out.Add("\t// light %d\n", slot);
  out.Add("\tKOVLIGHT_Seti(KovNumLights, KOVLP_TYPE, %s);\n", TypeName(type));
  out.Add("\tcol[0] = %ff;\n\tcol[1] = %ff;\n\tcol[2] = %ff;\n", light.colour.x / 255,
          light.colour.y / 255, light.colour.z / 255);
  out.Add("\tKOVLIGHT_Set(KovNumLights, KOVLP_COLOUR, col);\n");
  if (type == KOVLIGHT_DIRECTIONAL || spot) Vector(out, light.direction, "KOVLP_DIRECTION");
  if (point || spot) Vector(out, light.position, "KOVLP_POSITION");
  if (spot) {
    out.Add("\tKOVLIGHT_Setf(KovNumLights, KOVLP_INNERCONE, %3.2ff);\n",
            KOVLIGHT_Getf(slot, KOVLP_INNERCONE));
    out.Add("\tKOVLIGHT_Setf(KovNumLights, KOVLP_OUTERCONE, %3.2ff);\n",
            KOVLIGHT_Getf(slot, KOVLP_OUTERCONE));
    out.Add("\tKOVLIGHT_Seti(KovNumLights, KOVLP_SPOTTEXTURE, %i);\n", light.spottexture);
  }
  if (point) {
    out.Add("\tKOVLIGHT_Setf(KovNumLights, KOVLP_CONST_ATTEN, %ff);\n", light.attenuation[0]);
    out.Add("\tKOVLIGHT_Setf(KovNumLights, KOVLP_LINEAR_ATTEN, %ff);\n", light.attenuation[1]);
    out.Add("\tKOVLIGHT_Setf(KovNumLights, KOVLP_QUADRATIC_ATTEN, %ff);\n", light.attenuation[2]);
  }
  out.Add("\tKOVLIGHT_Seti(KovNumLights, KOVLP_ACTIVESTATE, 1);\n\tKovNumLights++;\n\n");
}

}  // namespace

void KOVLIGHT_AimAtActor(int light, int index) {
  const ACTOR* actor = index < 0                 ? ACTOR_Object(kFirstBallObject)
                       : index < kPlayersOnCourt ? ACTOR_Object(index)
                                                 : nullptr;
  if (!actor) return;
  constexpr float kUnits = 8.0f / 256;
  KOVLIGHT_AimAt(light, {-static_cast<float>(actor->pos[2]) * kUnits,
                         static_cast<float>(actor->pos[0]) * kUnits,
                         static_cast<float>(actor->pos[1]) * kUnits});
}

void KOVLIGHT_DumpText() {
  ScopedLock lock(FELOCK);
  char name[32] = {};
  for (int n = 0; n < kMostDumps; ++n) {
    std::snprintf(name, sizeof name, "lights%.2i.txt", n);
    if (!FILE_exists(name)) break;
    name[0] = 0;
  }
  if (!name[0]) return;
  Text out;
  out.Add("{\n\tCOORD3 v;\n\tfloat col[3];\n\n\tKovNumLights = 0;\n\n");
  for (int slot = 0; slot < MAX_KOVLIGHTS; ++slot)
    if (KOVLIGHT_Table[slot].active) DumpLight(out, slot);
  out.Add("}\n");
  FILE_saveatomicq(name, {reinterpret_cast<const uint8_t*>(out.text.data()), out.text.size()});
}

void KOVLIGHT_SaveBin(int number) {
  ScopedLock lock(FELOCK);
  char name[32];
  std::snprintf(name, sizeof name, "lights%d.bin", number);
  std::vector<uint8_t> bytes(sizeof(int32_t) + sizeof KOVLIGHT_Table + sizeof KovLightScale);
  const int32_t count = KovNumLights;
  std::memcpy(bytes.data(), &count, sizeof count);
  std::memcpy(bytes.data() + sizeof count, KOVLIGHT_Table, sizeof KOVLIGHT_Table);
  std::memcpy(bytes.data() + sizeof count + sizeof KOVLIGHT_Table, &KovLightScale,
              sizeof KovLightScale);
  FILE_saveatomicq(name, bytes);
}

void KOVLIGHT_LoadBinNumbered(int number) {
  ScopedLock lock(FELOCK);
  char name[32];
  std::snprintf(name, sizeof name, "lights%d.bin", number);
  KOVLIGHT_LoadRange(name, "", 0, MAX_KOVLIGHTS - 1, 0);
}
