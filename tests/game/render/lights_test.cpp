#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/render/lights.h"
#include "game/state/game_setup.h"
#include "support/scratch_drive.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/texture/render_state.h"

namespace {

class LightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KOVLIGHT_Reset();
    KovNumLights = 0;
    GAMESETUP = {};
    g_bInMatch = true;
  }
  void TearDown() override {
    KOVLIGHT_Reset();
    KovNumLights = 0;
    g_bInMatch = false;
  }

  int Add(int type, float grey) {
    KOVLIGHT_Seti(KovNumLights, KOVLP_TYPE, type);
    KOVLIGHT_Setf(KovNumLights, KOVLP_INTENSITY, grey);
    KOVLIGHT_Seti(KovNumLights, KOVLP_ACTIVESTATE, 1);
    return KovNumLights++;
  }

  // Lights one vertex of an object at the origin, unturned.
  uint32_t Light(VECTOR3 normal, VECTOR3 position, bool highlight = false,
                 uint32_t colour = 0x40000000) {
    KOVLIGHT_TransformToObject(kIdentityMatrix, {});
    BRAXELVERTEX vertex{};
    vertex.colour = colour;
    KOVLIGHT_LightVertices(1, &vertex, &normal.x, &position.x, highlight);
    return vertex.colour;
  }
};

TEST_F(LightsTest, GreyAmbientAndDirectionsLightAVertexGreyAndOpaque) {
  Add(KOVLIGHT_AMBIENT, 0.2f);  // 51
  const int sun = Add(KOVLIGHT_DIRECTIONAL, 0.5f);
  KOVLIGHT_Setv(sun, KOVLP_DIRECTION, 0, 1, 0);
  EXPECT_FALSE(KOVLIGHT_TransformToObject(kIdentityMatrix, {}).full);
  EXPECT_EQ(Light({0, 1, 0}, {}), 0xFFB2B2B2u) << "51 + 127.5, rounded to even";
  EXPECT_EQ(Light({0, -1, 0}, {}), 0xFF333333u) << "facing away: the ambient only";
  EXPECT_EQ(Light({0, 0, 1}, {}, true), 0x40E0E0E0u) << "a highlighted face keeps its alpha";
}

TEST_F(LightsTest, AColouredOrNearbyLightTakesTheFullLightingWithItsFalloffAndCone) {
  Add(KOVLIGHT_AMBIENT, 0);
  const int lamp = Add(KOVLIGHT_POINT, 1);
  KOVLIGHT_Setv(lamp, KOVLP_POSITION, 0, 1000, 0);
  KOVLIGHT_Setf(lamp, KOVLP_CONST_ATTEN, 1);
  KOVLIGHT_Setf(lamp, KOVLP_LINEAR_ATTEN, 0.1f);  // 1 / (1 + 0.1 x 10) at 1000 units
  ASSERT_TRUE(KOVLIGHT_TransformToObject(kIdentityMatrix, {}).full);
  EXPECT_EQ(Light({0, 1, 0}, {}), 0x40808080u) << "half of 255, the alpha kept";
  EXPECT_EQ(Light({0, -1, 0}, {}), 0x40000000u);

  KOVLIGHT_Seti(lamp, KOVLP_TYPE, KOVLIGHT_SPOTLIGHT);
  KOVLIGHT_Setv(lamp, KOVLP_POSITION, 0, 1000, 0);
  KOVLIGHT_Setv(lamp, KOVLP_DIRECTION, 0, 1, 0);
  KOVLIGHT_Setf(lamp, KOVLP_INNERCONE, 10);
  KOVLIGHT_Setf(lamp, KOVLP_OUTERCONE, 20);
  EXPECT_EQ(Light({0, 1, 0}, {0, 0, 0}) & 0xFF, 255u) << "under the beam, before its falloff";
  EXPECT_EQ(Light({0, 1, 0}, {800, 0, 0}) & 0xFF, 0u) << "outside the cone";
  KOVLIGHT_Setf(lamp, KOVLP_INNERCONE, 20);
  EXPECT_EQ(Light({0, 1, 0}, {0, 0, 0}) & 0xFF, 255u) << "equal cones are a hard edge";
}

TEST_F(LightsTest, VerticesLitTogetherTakeTheColoursThatEachTakesAlone) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Normals that face the lights, face away, lie between them, reach past full, are zero, or are
  // not numbers; eleven of them, so that the last three are lit after the fours.
  const std::vector<VECTOR3> normals = {
      {0, 1, 0},    {0, -1, 0}, {0.6f, 0.8f, 0},   {-0.6f, 0, 0.8f},     {3, 4, 0}, {0, 0, 0},
      {kNaN, 0, 0}, {0, 0, -1}, {kInfinity, 1, 0}, {0.3f, -0.2f, 0.93f}, {-1, 0, 0}};
  const std::vector<VECTOR3> positions(normals.size());
  for (int lights = 1; lights <= 4; ++lights) {
    SCOPED_TRACE(lights);
    KOVLIGHT_Reset();
    KovNumLights = 0;
    const int ambient = Add(KOVLIGHT_AMBIENT, 0);
    KOVLIGHT_Seti(ambient, KOVLP_COLOURRGB, 0x203040);
    const uint32_t colours[4] = {0xC08040, 0x30F0A0, 0x8080FF, 0x402010};
    const VECTOR3 directions[4] = {{0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {-1, 0.5f, 0}};
    for (int l = 0; l < lights; ++l) {
      const int sun = Add(KOVLIGHT_DIRECTIONAL, 0);
      KOVLIGHT_Seti(sun, KOVLP_COLOURRGB, int(colours[l]));
      KOVLIGHT_Setv(sun, KOVLP_DIRECTION, directions[l].x, directions[l].y, directions[l].z);
    }
    ASSERT_TRUE(KOVLIGHT_TransformToObject(kIdentityMatrix, {}).full);
    std::vector<BRAXELVERTEX> together(normals.size());
    for (size_t v = 0; v < together.size(); ++v) together[v].colour = uint32_t(v) << 28;
    KOVLIGHT_LightVertices(int(together.size()), together.data(), &normals[0].x, &positions[0].x,
                           false);
    for (size_t v = 0; v < normals.size(); ++v)
      EXPECT_EQ(together[v].colour, Light(normals[v], {}, false, uint32_t(v) << 28)) << v;
  }
}

TEST_F(LightsTest, TheScaledFormWeighsTheAmbientAndTheRest) {
  Add(KOVLIGHT_AMBIENT, 0.4f);  // 102
  const int sun = Add(KOVLIGHT_DIRECTIONAL, 0.4f);
  KOVLIGHT_Setv(sun, KOVLP_DIRECTION, 0, 1, 0);
  KOVLIGHT_TransformToObject(kIdentityMatrix, {});
  BRAXELVERTEX vertex{};
  const VECTOR3 normal = {0, 1, 0}, position = {};
  const float scales[2] = {0.5f, 0.8f};
  KOVLIGHT_LightVerticesScaled(1, &vertex, &normal.x, &position.x, scales);
  EXPECT_EQ(vertex.colour & 0xFF, 133u) << "51 + 102 x 0.8, rounded";
}

class LightFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KOVLIGHT_Reset();
    KovNumLights = 0;
    if (MEM_totalfree() == 0) MEM_startup();
    FILESYS_init(0, 0, 128);
  }
  void TearDown() override {
    FILESYS_shutdown();
    KOVLIGHT_Reset();
    KovNumLights = 0;
  }

  // A file of `count` lights numbered by their red, in the new or the old layout.
  void Write(const char* name, int count, bool old) {
    const size_t record = old ? offsetof(KOVLIGHT, spottexture) : sizeof(KOVLIGHT);
    std::vector<uint8_t> bytes(4 + 16 * record + 4, 0);
    std::memcpy(bytes.data(), &count, 4);
    for (int i = 0; i < 16; ++i) {
      KOVLIGHT light{};
      light.colour.x = static_cast<float>(i);
      light.spottexture = 3;
      std::memcpy(bytes.data() + 4 + i * record, &light, record);
    }
    const float scale = 0.5f;
    std::memcpy(bytes.data() + 4 + 16 * record, &scale, 4);
    WriteScratchFile(name, bytes);
  }
};

TEST_F(LightFileTest, RangesLandAtTheirSlotsAndShortOrOldFilesAreReadAsTheyAre) {
  Write("lights.bin", 13, false);
  KOVLIGHT_LoadRange("lights.bin", "", 0, 15, 0);
  EXPECT_EQ(KovNumLights, 13);
  EXPECT_FLOAT_EQ(KovLightScale, 0.5f);

  KovNumLights = 12;
  KOVLIGHT_LoadRange("lights.bin", "", 7, 9, 14);
  EXPECT_EQ(KovNumLights, 16) << "only two of the three fit";
  EXPECT_FLOAT_EQ(KOVLIGHT_Table[14].colour.x, 7);
  EXPECT_FLOAT_EQ(KOVLIGHT_Table[15].colour.x, 8);

  KOVLIGHT_Reset();
  KOVLIGHT_Seti(2, KOVLP_SPOTTEXTURE, 1);
  Write("old.bin", 40, true);
  KOVLIGHT_LoadRange("old.bin", "", 0, 15, 0);
  EXPECT_EQ(KovNumLights, 16) << "a count beyond the table is cut to it";
  EXPECT_EQ(KOVLIGHT_Table[2].spottexture, 1) << "the old records carry no spot texture";
  EXPECT_FLOAT_EQ(KOVLIGHT_Table[5].colour.x, 5);

  WriteScratchFile("cut.bin", std::vector<uint8_t>(1000, 0));
  KOVLIGHT_LoadRange("cut.bin", "", 0, 15, 0);
  EXPECT_FLOAT_EQ(KOVLIGHT_Table[5].colour.x, 5) << "a cut file changes nothing";
}

TEST_F(LightFileTest, TheTextDumpReplaysAsTheActiveLightsPackedFromSlotZero) {
  KOVLIGHT_Seti(3, KOVLP_TYPE, KOVLIGHT_SPOTLIGHT);
  KOVLIGHT_Setv(3, KOVLP_POSITION, 1, 2, 3);
  KOVLIGHT_Setf(3, KOVLP_OUTERCONE, 30);
  KOVLIGHT_Setf(3, KOVLP_INNERCONE, 20);
  KOVLIGHT_Seti(3, KOVLP_ACTIVESTATE, 1);
  KOVLIGHT_DumpText();
  KOVLIGHT_DumpText();
  const std::vector<uint8_t> first = ReadScratchBytes("lights00.txt");
  const std::string text(first.begin(), first.end());
  EXPECT_FALSE(ReadScratchBytes("lights01.txt").empty()) << "a second dump takes the next name";
  EXPECT_NE(
      text.find("\t// light 3\n\tKOVLIGHT_Seti(KovNumLights, KOVLP_TYPE, KOVLIGHT_SPOTLIGHT);"),
      std::string::npos);
  EXPECT_NE(text.find("KOVLP_INNERCONE, 20.00f"), std::string::npos);
  EXPECT_NE(text.find("\tv.x = 1.000000f;\n\tv.y = 2.000000f;\n\tv.z = 3.000000f;\n"
                      "\tKOVLIGHT_Set(KovNumLights, KOVLP_POSITION, &v);"),
            std::string::npos);
  EXPECT_EQ(text.find("// light 0"), std::string::npos) << "lights that are off are left out";
  EXPECT_TRUE(text.ends_with("\tKovNumLights++;\n\n}\n"));

  KovNumLights = 4;
  KOVLIGHT_SaveBin(2);
  KOVLIGHT_Reset();
  KOVLIGHT_LoadBinNumbered(2);
  EXPECT_EQ(KovNumLights, 4);
  EXPECT_EQ(KOVLIGHT_Table[3].type, KOVLIGHT_SPOTLIGHT);
}

}  // namespace
