#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "game/render/model/model.h"
#include "mkdata/formats/model_file.h"
#include "mkdata/mesh/shapes.h"
#include "mkdata/mesh/surface.h"
#include "support/runtime.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

void Name(char* out, size_t size, const char* name) {
  std::memset(out, 0, size);
  std::memcpy(out, name, std::min(size, std::strlen(name)));
}

// A quad of four primaries, the first with a copy, in two vertex sets with normals; and a glow.
MODEL Fixture() {
  MODEL model;
  model.name = "fixture";
  MODELPIECE& mesh = model.pieces.emplace_back();
  Name(mesh.name, sizeof mesh.name, "cr_a4floor");
  for (int corner = 0; corner < 8; ++corner)
    mesh.box[corner] = {corner & 1 ? 100.f : -100.f, corner & 2 ? 10.f : 0.f,
                        corner & 4 ? 50.f : -50.f};
  mesh.centre = {0, 5, 0};
  mesh.flags = model::kDeferred | model::kAntialias;
  mesh.vertexcount = 4;
  mesh.duplicatecount = 1;
  mesh.vertexsets = 2;
  mesh.duplicates = {1, 0, 0, 0};
  mesh.positions = {{-100, 0, -50}, {100, 0, -50}, {100, 0, 50}, {-100, 0, 50}};
  for (int set = 0; set < 2; ++set)
    for (int vertex = 0; vertex < 5; ++vertex)
      mesh.vertices.push_back({0, 0, 0, 0, 0xFF102030u + set, 0, vertex * 0.25f, 1 - set * 0.5f});
  mesh.normals.assign(5, VECTOR3{0, 1, 0});
  mesh.basecolours.assign(5, 0xFF808080u);
  MODELPART& floor = mesh.parts.emplace_back();
  std::memcpy(floor.tag, "ofta", 4);
  floor.flags = model::kNoDepthTest;
  floor.triangles = {0, 1, 2, 4, 2, 3};
  MODELPART& lines = mesh.parts.emplace_back();
  std::memcpy(lines.tag, "tbna", 4);
  lines.quads = {0, 1, 2, 3};
  MODELSUBENTRY& sub = lines.subentries.emplace_back();
  std::memcpy(sub.head, "sub entry header", 16);
  sub.first = {7, 8, 9};

  MODELPIECE& glow = model.pieces.emplace_back();
  Name(glow.name, sizeof glow.name, "roofglow");
  glow.flags = model::kGlowPiece;
  glow.vertexcount = 2;
  glow.vertexsets = 1;
  glow.glows = {{{0, 900, 0}, {1, 2, 3}}, {{10, 900, 0}, {4, 5, 6}}};
  return model;
}

class ModelFileTest : public RuntimeTest {
 protected:
  ModelPtr Read(const mkdata::Bytes& bytes) { return MODEL_Relocate(bytes, "fixture.bin"); }

  void ExpectRefused(const mkdata::Bytes& bytes, const char* what) {
    EXPECT_EQ(Read(bytes), nullptr) << what;
    EXPECT_THAT(errors.Take(),
                ElementsAre(HasSubstr("MODEL_Relocate - BAD MODEL FILE fixture.bin")))
        << what;
  }
};

TEST_F(ModelFileTest, WhatIsWrittenReadsBackAsItWas) {
  const MODEL fixture = Fixture();
  ModelPtr model = Read(mkdata::WriteModel(fixture));
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->pieces.size(), 2u);
  const MODELPIECE& mesh = model->pieces[0];
  EXPECT_EQ(model->First()->next, &model->pieces[1]);
  EXPECT_EQ(model->pieces[1].next, nullptr);
  EXPECT_STREQ(mesh.name, "cr_a4floor");
  EXPECT_EQ(mesh.box[7], (VECTOR3{100, 10, 50}));
  EXPECT_EQ(mesh.centre, fixture.pieces[0].centre);
  EXPECT_EQ(mesh.flags, fixture.pieces[0].flags);
  EXPECT_EQ(mesh.duplicates, fixture.pieces[0].duplicates);
  EXPECT_EQ(mesh.positions, fixture.pieces[0].positions);
  ASSERT_EQ(mesh.vertices.size(), 10u);
  EXPECT_EQ(mesh.vertices[6].colour, 0xFF102031u);
  EXPECT_EQ(mesh.vertices[9].u, 1.0f);
  EXPECT_EQ(mesh.normals, fixture.pieces[0].normals);
  EXPECT_EQ(mesh.basecolours, fixture.pieces[0].basecolours);
  EXPECT_EQ(mesh.clipflags.size(), 5u);
  ASSERT_EQ(mesh.parts.size(), 2u);
  EXPECT_EQ(mesh.parts[0].triangles, fixture.pieces[0].parts[0].triangles);
  EXPECT_EQ(mesh.parts[0].flags, model::kNoDepthTest);
  EXPECT_EQ(mesh.parts[1].quads, fixture.pieces[0].parts[1].quads);
  ASSERT_EQ(mesh.parts[1].subentries.size(), 1u);
  EXPECT_EQ(mesh.parts[1].subentries[0].first, (std::vector<uint32_t>{7, 8, 9}));
  EXPECT_EQ(std::memcmp(mesh.parts[1].subentries[0].head, "sub entry", 8), 0);
  EXPECT_EQ(model->pieces[1].glows[1].point, (VECTOR3{10, 900, 0}));
  EXPECT_EQ(model->pieces[1].glows[1].glow[2], 6.0f);
  EXPECT_EQ(mkdata::WriteModel(*model), mkdata::WriteModel(fixture));
}

TEST_F(ModelFileTest, AFileCutAnywhereIsRefused) {
  const mkdata::Bytes whole = mkdata::WriteModel(Fixture());
  for (size_t length = 0; length < whole.size(); length += 4)
    ExpectRefused(mkdata::Bytes(whole.begin(), whole.begin() + length), "cut");
}

// Offsets of the fixture's fields.
constexpr size_t kFirstPart = model::kPieceHeaderBytes;

uint32_t WordAt(const mkdata::Bytes& bytes, size_t offset) {
  uint32_t value;
  std::memcpy(&value, &bytes[offset], 4);
  return value;
}

TEST_F(ModelFileTest, AnInconsistentFileIsRefused) {
  const mkdata::Bytes whole = mkdata::WriteModel(Fixture());
  const uint32_t triangles = WordAt(whole, kFirstPart + 20);
  const uint32_t duplicates = WordAt(whole, 140);
  const uint32_t second = WordAt(whole, 16);
  struct Damage {
    const char* what;
    size_t offset;
    uint32_t value;
  };
  const Damage kDamage[] = {
      {"a vertex index past the vertices", triangles + 4 * 3, 5},
      {"a negative vertex index", triangles, 0xFFFFFFFF},
      {"a chain that loops", second + 16, second},
      {"a next piece past the end", 16, static_cast<uint32_t>(whole.size())},
      {"duplicates that do not add up", duplicates, 2},
      {"a vast vertex count", 132, 0x40000000},
      {"more triangles than the file holds", kFirstPart + 12, 1000000},
      {"an offset that is not aligned", kFirstPart + 20, triangles + 2},
      {"three vertex sets", 168, 3},
      {"a sub-entry count past its words", WordAt(whole, kFirstPart + 36 + 32) + 8, 99},
  };
  for (const Damage& damage : kDamage) {
    mkdata::Bytes bytes = whole;
    std::memcpy(&bytes[damage.offset], &damage.value, 4);
    ExpectRefused(bytes, damage.what);
  }
}

TEST_F(ModelFileTest, AMeshBecomesAModelWithItsCornersSharedAndItsTagsAsFlags) {
  mkdata::Mesh mesh;
  mkdata::Piece& piece = mesh.pieces.emplace_back();
  piece.name = "backboard";
  piece.tags = {"sorted", "lit"};
  mkdata::Part& part = piece.parts.emplace_back();
  part.material = "abbd";
  part.tags = {"bothsides"};
  mkdata::AddSurface(piece, part, mkdata::Box({-10, 0, -20}, {10, 40, 20}));
  ModelPtr model = Read(mkdata::WriteModel(mkdata::ModelFromMesh(mesh)));
  ASSERT_NE(model, nullptr);
  const MODELPIECE& box = model->pieces[0];
  EXPECT_STREQ(box.name, "backboard");
  EXPECT_EQ(box.flags, model::kDeferred);
  EXPECT_EQ(box.vertexcount, 8) << "a box's faces share its eight corners";
  EXPECT_EQ(box.VertexTotal(), static_cast<int>(piece.vertices.size()));
  EXPECT_EQ(box.normals.size(), piece.vertices.size());
  EXPECT_EQ(box.parts[0].flags, model::kNoDepthTest);
  EXPECT_EQ(std::memcmp(box.parts[0].tag, "abbd", 4), 0);
  EXPECT_EQ(box.box[0], (VECTOR3{-10, 0, -20}));
  EXPECT_EQ(box.box[7], (VECTOR3{10, 40, 20}));
  // Each face's corner is where the mesh put it.
  for (size_t t = 0; t < part.triangles.size(); ++t) {
    for (int corner = 0; corner < 3; ++corner) {
      int index = box.parts[0].triangles[3 * t + corner];
      while (index >= box.vertexcount) {  // a copy: find its primary
        int copies = index - box.vertexcount, primary = 0;
        while (copies >= box.duplicates[primary]) copies -= box.duplicates[primary++];
        index = primary;
      }
      EXPECT_EQ(box.positions[index], piece.vertices[part.triangles[t][corner]].position);
    }
  }
  mesh.pieces[0].tags.push_back("shiny");
  EXPECT_THROW(mkdata::ModelFromMesh(mesh), std::runtime_error);
}

}  // namespace
