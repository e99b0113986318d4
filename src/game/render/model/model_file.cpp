#include <algorithm>
#include <bit>
#include <cstring>

#include "game/render/model/file_reader.h"
#include "game/render/model/model.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"

namespace {

using namespace model;

// Far more than any model of the game, and small enough that sizes cannot overflow.
constexpr uint32_t kMostVertices = 1 << 20;
constexpr uint32_t kMostPrimitives = 1 << 20;
constexpr uint32_t kMostParts = 4096;
constexpr uint32_t kMostSubEntryWords = 1 << 20;

// Where each field of a piece header and of a part lies.
enum PieceField : uint32_t {
  kName = 0,
  kNext = 16,
  kBox = 20,
  kCentre = 116,
  kFlags = 128,
  kVertexCount = 132,
  kDuplicateCount = 136,
  kDuplicateTable = 140,
  kPositions = 144,
  kVertexRecords = 148,
  kNormals = 152,
  kBaseColours = 156,
  kClipFlags = 160,
  kVertexSets = 168,
  kPartCount = 172,
};
enum PartField : uint32_t {
  kTag = 0,
  kPartFlags = 8,
  kTriangleCount = 12,
  kQuadCount = 16,
  kTriangles = 20,
  kQuads = 24,
  kSubEntryCount = 28,
  kSubEntries = 32,
};
enum SubEntryField : uint32_t { kFirstCount = 8, kSecondCount = 12, kFirst = 16, kSecond = 20 };

// Reads what lies inside the file, and says what was wrong with it first.
class Reader : public FileReader {
 public:
  using FileReader::FileReader;

  // Reads `count` words at the offset that the word at `field` holds; none when count is 0.
  template <typename T>
  bool Words(uint32_t field, uint64_t count, std::vector<T>* out, const char* what) {
    static_assert(sizeof(T) == 4);
    if (count == 0) return true;
    const uint32_t offset = Word(field);
    if (!Holds(offset, count, 4, what)) return false;
    out->resize(count);
    for (uint64_t i = 0; i < count; ++i)
      (*out)[i] = std::bit_cast<T>(Word(static_cast<uint32_t>(offset + 4 * i)));
    return true;
  }
};

bool ReadSubEntry(Reader& in, uint32_t at, MODELSUBENTRY* entry) {
  in.Bytes(at, entry->head, sizeof(entry->head));
  const uint32_t first = in.Word(at + kFirstCount), second = in.Word(at + kSecondCount);
  if (first > kMostSubEntryWords || second > kMostSubEntryWords) return in.Fail("sub-entry count");
  return in.Words(at + kFirst, first, &entry->first, "sub-entry words") &&
         in.Words(at + kSecond, second, &entry->second, "sub-entry words");
}

bool ReadPart(Reader& in, uint32_t at, int vertices, MODELPART* part) {
  in.Bytes(at + kTag, part->tag, sizeof(part->tag));
  part->texture = nullptr;
  part->flags = in.Word(at + kPartFlags);
  const uint32_t triangles = in.Word(at + kTriangleCount), quads = in.Word(at + kQuadCount);
  if (triangles > kMostPrimitives || quads > kMostPrimitives) return in.Fail("primitive count");
  if (!in.Words(at + kTriangles, uint64_t{3} * triangles, &part->triangles, "triangle list") ||
      !in.Words(at + kQuads, uint64_t{4} * quads, &part->quads, "quad list"))
    return false;
  if (!IndicesInRange(part->triangles, vertices) || !IndicesInRange(part->quads, vertices))
    return in.Fail("vertex index");
  const uint32_t subentries = in.Word(at + kSubEntryCount);
  if (subentries > kMostParts) return in.Fail("sub-entry count");
  if (subentries == 0) return true;
  const uint32_t table = in.Word(at + kSubEntries);
  if (!in.Holds(table, subentries, kSubEntryBytes, "sub-entries")) return false;
  part->subentries.resize(subentries);
  for (uint32_t i = 0; i < subentries; ++i)
    if (!ReadSubEntry(in, table + i * kSubEntryBytes, &part->subentries[i])) return false;
  return true;
}

bool ReadVertexRecords(Reader& in, uint32_t at, MODELPIECE* piece) {
  const uint64_t count = uint64_t{1} * piece->vertexsets * piece->VertexTotal();
  const uint32_t offset = in.Word(at + kVertexRecords);
  if (!in.Holds(offset, count, sizeof(BRAXELVERTEX), "vertex records")) return false;
  piece->vertices.resize(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint32_t vertex = static_cast<uint32_t>(offset + i * sizeof(BRAXELVERTEX));
    BRAXELVERTEX& out = piece->vertices[i];
    out = {in.Float(vertex),      in.Float(vertex + 4), in.Float(vertex + 8),
           in.Float(vertex + 12), in.Word(vertex + 16), in.Word(vertex + 20),
           in.Float(vertex + 24), in.Float(vertex + 28)};
  }
  return true;
}

bool ReadVectors(Reader& in, uint32_t field, uint64_t count, std::vector<VECTOR3>* out,
                 const char* what) {
  const uint32_t offset = in.Word(field);
  if (!in.Holds(offset, count, sizeof(VECTOR3), what)) return false;
  out->resize(count);
  for (uint64_t i = 0; i < count; ++i)
    (*out)[i] = in.Vector(static_cast<uint32_t>(offset + i * sizeof(VECTOR3)));
  return true;
}

bool ReadGlows(Reader& in, uint32_t at, MODELPIECE* piece) {
  const uint32_t offset = in.Word(at + kPositions);
  if (!in.Holds(offset, piece->vertexcount, kGlowRecordBytes, "glow records")) return false;
  piece->glows.resize(piece->vertexcount);
  for (int i = 0; i < piece->vertexcount; ++i) {
    const uint32_t record = offset + i * kGlowRecordBytes;
    const VECTOR3 glow = in.Vector(record + 12);
    piece->glows[i] = {in.Vector(record), {glow.x, glow.y, glow.z}};
  }
  return true;
}

bool ReadMesh(Reader& in, uint32_t at, MODELPIECE* piece) {
  const int total = piece->VertexTotal();
  if (!in.Words(at + kDuplicateTable, piece->vertexcount, &piece->duplicates, "duplicate table"))
    return false;
  int64_t duplicates = 0;
  for (int32_t count : piece->duplicates) {
    if (count < 0) return in.Fail("duplicate table");
    duplicates += count;
  }
  if (duplicates != piece->duplicatecount) return in.Fail("duplicate table");
  if (!ReadVectors(in, at + kPositions, piece->vertexcount, &piece->positions, "positions") ||
      !ReadVertexRecords(in, at, piece))
    return false;
  if (in.Word(at + kNormals) != 0 &&
      (!ReadVectors(in, at + kNormals, total, &piece->normals, "normals") ||
       !in.Words(at + kBaseColours, total, &piece->basecolours, "base colours")))
    return false;
  const uint32_t clipflags = in.Word(at + kClipFlags);
  if (!in.Holds(clipflags, total, 1, "clip flags")) return false;
  piece->clipflags.assign(total, 0);
  return true;
}

bool ReadPiece(Reader& in, uint32_t at, MODELPIECE* piece) {
  if (!in.Holds(at, 1, kPieceHeaderBytes, "piece header")) return false;
  in.Bytes(at + kName, piece->name, sizeof(piece->name));
  piece->next = nullptr;
  for (int corner = 0; corner < 8; ++corner)
    piece->box[corner] = in.Vector(at + kBox + corner * sizeof(VECTOR3));
  piece->centre = in.Vector(at + kCentre);
  piece->flags = in.Word(at + kFlags) & ~(kNeedsClip | kFaded);
  piece->classification = 0;
  piece->stamp = 0;
  const uint32_t vertices = in.Word(at + kVertexCount);
  const uint32_t duplicates = in.Word(at + kDuplicateCount);
  const uint32_t sets = in.Word(at + kVertexSets);
  const uint32_t parts = in.Word(at + kPartCount);
  if (vertices > kMostVertices || duplicates > kMostVertices) return in.Fail("vertex count");
  if (sets < 1 || sets > kMaxVertexSets) return in.Fail("vertex sets");
  if (parts > kMostParts) return in.Fail("part count");
  piece->vertexcount = static_cast<int>(vertices);
  piece->duplicatecount = static_cast<int>(duplicates);
  piece->vertexsets = static_cast<int>(sets);

  if (piece->flags & kGlowPiece) {
    if (duplicates != 0 || parts != 0) return in.Fail("glow piece with a mesh");
    return ReadGlows(in, at, piece);
  }
  if (!ReadMesh(in, at, piece)) return false;
  if (!in.Holds(at + kPieceHeaderBytes, parts, kPartBytes, "parts")) return false;
  piece->parts.resize(parts);
  for (uint32_t part = 0; part < parts; ++part) {
    if (!ReadPart(in, at + kPieceHeaderBytes + part * kPartBytes, piece->VertexTotal(),
                  &piece->parts[part]))
      return false;
    if ((piece->flags | piece->parts[part].flags) & kSingleQuad && piece->VertexTotal() < 4)
      return in.Fail("single quad without four vertices");
  }
  return true;
}

}  // namespace

ModelPtr MODEL_Relocate(std::span<const uint8_t> file, const char* name) {
  auto model = std::make_unique<MODEL>();
  model->name = name;
  Reader in(file);
  uint32_t at = 0;
  do {
    MODELPIECE& piece = model->pieces.emplace_back();
    if (!ReadPiece(in, at, &piece)) break;
    const uint32_t next = in.Word(at + kNext);
    // A chain that only runs forward cannot loop.
    if (next != 0 && next <= at) {
      in.Fail("piece chain runs backwards");
      break;
    }
    at = next;
  } while (at != 0);
  if (in.problem()) {
    ERROR_report("MODEL_Relocate - BAD MODEL FILE %s (%s)\n", name, in.problem());
    return nullptr;
  }
  for (size_t i = 0; i + 1 < model->pieces.size(); ++i)
    model->pieces[i].next = &model->pieces[i + 1];
  return model;
}

ModelPtr MODEL_Load(const char* path) {
  MemPtr<uint8_t> block(static_cast<uint8_t*>(FILE_loadandunpack(path, 0)));
  if (!block) return nullptr;
  return MODEL_Relocate({block.get(), static_cast<size_t>(MEM_blocksize(block.get()))}, path);
}

DTEX_Texture* MODEL_FindPartTexture(const MODELPIECE* chain, const char* tag) {
  for (const MODELPIECE* piece = chain; piece; piece = piece->next)
    for (const MODELPART& part : piece->parts)
      if (std::strncmp(part.tag, tag, kTagBytes) == 0) return part.texture;
  return nullptr;
}

MODELPIECE* MODEL_FindPiece(MODELPIECE* chain, const char* name) {
  const size_t length = std::min(std::strlen(name), size_t{kNameBytes});
  for (MODELPIECE* piece = chain; piece; piece = piece->next)
    if (std::strncmp(piece->name, name, length) == 0) return piece;
  return nullptr;
}
