#include "mkdata/mesh_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mkdata/mesh/fields.h"
#include "mkdata/skeleton_source.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

constexpr size_t kVertexFields = 10;
constexpr float kNormalSlack = 0.01f;
constexpr float kWeightSlack = 0.001f;

std::string Decimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Reads one file; what a line means depends on the lines before it.
class MeshReader {
 public:
  void Take(const Row& row);
  Mesh Finish(const std::string& path);

 private:
  void BeginPiece(const Row& row);
  void EndPiece();
  void EndPart() const;
  Piece& CurrentPiece(const Row& row, const char* what);
  Vertex ReadVertex(const Row& row) const;
  void ReadInfluences(const Row& row, Vertex& vertex) const;
  template <size_t kCorners>
  void ReadFace(const Row& row, std::vector<std::array<int, kCorners>>& faces);

  Mesh mesh_;
  Skeleton skeleton_;
  const Row* piece_row_ = nullptr;
  const Row* second_row_ = nullptr;
  const Row* part_row_ = nullptr;
  // The faces of the current piece, with the highest vertex that each names.
  std::vector<std::pair<const Row*, int>> faces_;
};

void MeshReader::Take(const Row& row) {
  const std::string& word = row[0];
  if (word == "skeleton") {
    row.ExpectSize(2);
    if (!mesh_.pieces.empty() || !mesh_.skeleton.empty())
      row.Fail("the skeleton comes once, before the pieces");
    skeleton_ = ReadSkeleton(row[1]);
    mesh_.skeleton = row[1];
  } else if (word == "piece") {
    BeginPiece(row);
  } else if (word == "vertex") {
    Piece& piece = CurrentPiece(row, "a vertex");
    (second_row_ ? piece.second : piece.vertices).push_back(ReadVertex(row));
  } else if (word == "part") {
    Piece& piece = CurrentPiece(row, "a part");
    EndPart();
    piece.parts.push_back({row[1], {row.fields.begin() + 2, row.fields.end()}, {}, {}});
    part_row_ = &row;
  } else if (word == "triangle" || word == "quad") {
    Piece& piece = CurrentPiece(row, "a face");
    if (piece.parts.empty()) row.Fail("a face belongs to a part: begin one with 'part MATERIAL'");
    if (word == "triangle")
      ReadFace(row, piece.parts.back().triangles);
    else
      ReadFace(row, piece.parts.back().quads);
  } else if (word == "second") {
    row.ExpectSize(1);
    CurrentPiece(row, "a second look");
    if (second_row_) row.Fail("a piece has one second look");
    second_row_ = &row;
  } else {
    row.Fail("'" + word + "' is no line of a mesh");
  }
}

void MeshReader::BeginPiece(const Row& row) {
  if (row.size() < 2) row.Fail("a piece needs a name");
  if (!mesh_.pieces.empty()) EndPiece();
  if (mesh_.Find(row[1])) row.Fail("piece '" + row[1] + "' is named twice");
  mesh_.pieces.push_back({row[1], {row.fields.begin() + 2, row.fields.end()}, {}, {}, {}});
  piece_row_ = &row;
  second_row_ = part_row_ = nullptr;
  faces_.clear();
}

// What can only be checked once the whole piece is read.
void MeshReader::EndPiece() {
  const Piece& piece = mesh_.pieces.back();
  if (piece.vertices.empty()) piece_row_->Fail("piece '" + piece.name + "' has no vertices");
  if (second_row_ && piece.second.size() != piece.vertices.size())
    second_row_->Fail("the second look has " + std::to_string(piece.second.size()) +
                      " vertices and the first " + std::to_string(piece.vertices.size()));
  EndPart();
  for (const auto& [row, highest] : faces_)
    if (highest >= static_cast<int>(piece.vertices.size()))
      row->Fail("piece '" + piece.name + "' has no vertex " + std::to_string(highest));
}

void MeshReader::EndPart() const {
  if (!part_row_) return;
  const Part& part = mesh_.pieces.back().parts.back();
  if (part.triangles.empty() && part.quads.empty())
    part_row_->Fail("part '" + part.material + "' has no faces");
}

Piece& MeshReader::CurrentPiece(const Row& row, const char* what) {
  if (mesh_.pieces.empty())
    row.Fail(std::string(what) + " belongs to a piece: begin one with 'piece NAME'");
  return mesh_.pieces.back();
}

Vertex MeshReader::ReadVertex(const Row& row) const {
  if (row.size() < kVertexFields)
    row.Fail("a vertex is X Y Z, NX NY NZ, U V and COLOUR: found " +
             std::to_string(row.size() - 1) + " fields");
  Vertex vertex{Point(row, 1),      Point(row, 4),  Coordinate(row, 7),
                Coordinate(row, 8), Colour(row, 9), {}};
  const VECTOR3& n = vertex.normal;
  if (std::fabs(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) - 1) > kNormalSlack)
    row.Fail("the normal " + row[4] + " " + row[5] + " " + row[6] + " is not of length 1");
  ReadInfluences(row, vertex);
  return vertex;
}

void MeshReader::ReadInfluences(const Row& row, Vertex& vertex) const {
  if (row.size() == kVertexFields) return;
  if (skeleton_.bones.empty()) row.Fail("a vertex follows bones only with a skeleton line first");
  float total = 0;
  for (size_t field = kVertexFields; field < row.size(); ++field) {
    const std::string& text = row[field];
    const size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    Influence influence{skeleton_.Find(name), 1};
    if (influence.bone < 0) row.Fail("the skeleton has no bone '" + name + "'");
    if (colon != text.npos) {
      const Row weight{row.file, row.line, {text.substr(colon + 1)}};
      influence.weight = Coordinate(weight, 0);
      if (influence.weight <= 0 || influence.weight > 1)
        row.Fail("the weight of '" + name + "' is not above 0 and up to 1");
    }
    for (const Influence& before : vertex.influences)
      if (before.bone == influence.bone) row.Fail("bone '" + name + "' is named twice");
    total += influence.weight;
    vertex.influences.push_back(influence);
  }
  if (std::fabs(total - 1) > kWeightSlack)
    row.Fail("the weights add up to " + Decimal(total) + ", not 1");
}

template <size_t kCorners>
void MeshReader::ReadFace(const Row& row, std::vector<std::array<int, kCorners>>& faces) {
  row.ExpectSize(kCorners + 1);
  std::array<int, kCorners> face{};
  for (size_t corner = 0; corner < kCorners; ++corner) {
    face[corner] = row.Int(corner + 1, 0, 1 << 24);
    for (size_t before = 0; before < corner; ++before)
      if (face[before] == face[corner])
        row.Fail("vertex " + std::to_string(face[corner]) + " is two corners of one face");
  }
  faces.push_back(face);
  faces_.emplace_back(&row, *std::max_element(face.begin(), face.end()));
}

Mesh MeshReader::Finish(const std::string& path) {
  if (mesh_.pieces.empty()) throw Error(SourceFile(path) + ": error: a mesh needs a piece");
  EndPiece();
  return std::move(mesh_);
}

}  // namespace

Mesh ReadMesh(const std::string& path) {
  const std::vector<Row> rows = ReadRows(path, Split::kBlanksToComment);
  MeshReader reader;
  for (const Row& row : rows) reader.Take(row);
  return reader.Finish(path);
}

}  // namespace mkdata
