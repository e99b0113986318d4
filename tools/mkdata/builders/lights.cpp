// The arenas' light files in "miscgame", from arena/lights.txt: a count, sixteen records and the
// light scale, in the layout of game/render/lights.h or the older one without spot textures.

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/render/lights.h"
#include "mkdata/bytes.h"
#include "mkdata/draw/canvas.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

constexpr int kFields = 18;
constexpr int kOldRecordBytes = offsetof(KOVLIGHT, spottexture);
constexpr float kDegrees = 0.017453292f;

struct LightFile {
  std::vector<KOVLIGHT> lights;
  int record_bytes = sizeof(KOVLIGHT);
};

int TypeOf(const Row& row) {
  static const std::map<std::string, int> kTypes = {{"ambient", KOVLIGHT_AMBIENT},
                                                    {"point", KOVLIGHT_POINT},
                                                    {"directional", KOVLIGHT_DIRECTIONAL},
                                                    {"spotlight", KOVLIGHT_SPOTLIGHT},
                                                    {"pointdirectional", KOVLIGHT_POINTDIRECTIONAL},
                                                    {"objectspotlight", KOVLIGHT_OBJECTSPOTLIGHT}};
  const auto found = kTypes.find(row[1]);
  if (found == kTypes.end()) row.Fail("no light type " + row[1]);
  return found->second;
}

float Real(const Row& row, size_t index) { return static_cast<float>(row.Real(index)); }

KOVLIGHT LightOf(const Row& row) {
  row.ExpectSize(kFields);
  KOVLIGHT light{};
  light.type = TypeOf(row);
  light.colour = {Real(row, 2), Real(row, 3), Real(row, 4)};
  for (size_t i = 2; i <= 4; ++i)
    if (row.Real(i) < 0 || row.Real(i) > 255) row.Fail("a colour is 0 to 255");
  light.position = {Real(row, 5), Real(row, 6), Real(row, 7)};
  VECTOR3 way = {Real(row, 8), Real(row, 9), Real(row, 10)};
  const float length = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
  if (length == 0) row.Fail("a direction of no length");
  light.direction = way * (1 / length);
  light.innercosine = std::cos(Real(row, 11) * kDegrees);
  light.outercosine = std::cos(Real(row, 12) * kDegrees);
  if (light.innercosine < light.outercosine) row.Fail("the inner cone is wider than the outer");
  light.attenuation[0] = Real(row, 13);
  light.attenuation[1] = Real(row, 14);
  light.attenuation[2] = Real(row, 15);
  light.spottexture = row.Int(16, 0, 3);
  light.active = row.Int(17, 0, 1);
  return light;
}

Bytes FileBytes(const LightFile& file) {
  Bytes out;
  const int32_t count = static_cast<int32_t>(file.lights.size());
  Append(out, std::span(reinterpret_cast<const uint8_t*>(&count), sizeof count));
  for (int slot = 0; slot < MAX_KOVLIGHTS; ++slot) {
    const KOVLIGHT light = slot < count ? file.lights[slot] : KOVLIGHT{};
    Append(out, std::span(reinterpret_cast<const uint8_t*>(&light),
                          static_cast<size_t>(file.record_bytes)));
  }
  const float scale = 1;
  Append(out, std::span(reinterpret_cast<const uint8_t*>(&scale), sizeof scale));
  return out;
}

// The pictures of the pools: a soft round beam, the arena's sponsor, the all-star game's mark.
Canvas Beam() {
  Canvas canvas(128, 128);
  canvas.Circle(64, 64, 63)
      .Fill(Radial({64, 64}, 63, {kWhite, kWhite.Alpha(0.85), kWhite.Alpha(0)}));
  return canvas;
}

Canvas Mark(const char* word, double size) {
  Canvas canvas(256, 256);
  canvas.Circle(128, 128, 120)
      .Fill(Radial({128, 128}, 120, {kWhite.Alpha(0.9), kWhite.Alpha(0.5), kWhite.Alpha(0)}));
  canvas.Circle(128, 128, 96).Stroke(Rgb(0x202020), 6);
  canvas.Text(word, 128, 128 + size * 0.35, {.face = "bold", .size = size, .align = kCentre})
      .Fill(Rgb(0x202020));
  return canvas;
}

}  // namespace

void BuildLights() {
  WriteData("miscgame", "spotlight.fsh", PictureFile(Beam(), Format::kTrueColour));
  WriteData("miscgame", "vobrand.fsh", PictureFile(Mark("VORANO", 44), Format::kTrueColour));
  WriteData("miscgame", "allstar2k.fsh", PictureFile(Mark("ALL STARS", 34), Format::kTrueColour));
  std::map<std::string, LightFile> files;
  std::vector<std::string> order;
  const auto file_of = [&](const std::string& name) -> LightFile& {
    if (!files.contains(name)) order.push_back(name);
    return files[name];
  };
  for (const Row& row : ReadRows("arena/lights.txt")) {
    if (row[0] == "layout") {
      row.ExpectSize(3);
      file_of(row[1]).record_bytes = row.Int(2, kOldRecordBytes, kOldRecordBytes);
      continue;
    }
    LightFile& file = file_of(row[0]);
    if (std::ssize(file.lights) == MAX_KOVLIGHTS) row.Fail("a light file holds 16 lights");
    file.lights.push_back(LightOf(row));
  }
  for (const std::string& name : order) WriteData("miscgame", name, FileBytes(files[name]));
}

}  // namespace mkdata
