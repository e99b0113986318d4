// Rigid models: the arena, court, baskets, scoreboard, balls and head parts. A model is a chain of
// pieces; a piece is a set of vertices with parts; a part is a list of textured triangles and
// quads with its own blend kind and flags. Game thread.
//
// The file (.bin), little-endian throughout, floats 32-bit IEEE, offsets in bytes from the start
// of the file, every block 4-aligned. The first piece starts at offset 0.
//
//   Piece header, 176 bytes, then its parts
//     0  char[16] name: [2] 's' sorts every part far to near, [3] 'a' or 'A' takes part in the
//                 reflection fade, [4] the class: '9' never drawn, '3' quads only
//    16  u32      next piece, 0 for the last
//    20  f32[24]  bounding box: eight corners, x low then high round the bottom (y low, y low,
//                 y high, y high) at low z, then at high z x low, high, low, high with y low,
//                 low, high, high
//   116  f32[3]   centre
//   128  u32      piece flags (model::Flag)
//   132  u32      V, primary vertices (glow records for a glow piece)
//   136  u32      D, duplicate vertices
//   140  u32      duplicate counts: one u32 per primary, summing to D; each primary's duplicates
//                 follow in order after the primaries and share its position
//   144  u32      positions: V x f32[3]; for a glow piece V glow records of f32[6]
//   148  u32      vertex records: S sets of V + D screen vertices of 32 bytes
//   152  u32      normals: V + D x f32[3], or 0 for a lit-in-advance piece
//   156  u32      with normals: V + D base colours, u32 0xAARRGGBB, that light is added to
//   160  u32      clip-flag bytes: V + D, rounded up to 4 (written while drawing)
//   164  u32      0 (written while drawing)
//   168  u32      S, the vertex sets: 1, or 2 for a piece drawn in the floor on hardware
//   172  u32      P, parts
//   176  parts: P x 36 bytes
//   Part
//     0  char[4]  tag; its first letter is the blend kind: 'a' 't' blended, 'l' added
//     4  u32      0 (the texture, given at load time)
//     8  u32      part flags
//    12  u32      T triangles,  16  u32  Q quads
//    20  u32      T x 3 u32 vertex indices,  24  u32  Q x 4 u32 vertex indices (0 when none)
//    28  u32      E sub-entries,  32  u32  E x 24 bytes (0 when none)
//   Sub-entry: 0 char[16] kept as it stands, of which bytes 8 and 12 are u32 counts A and B of
//     the words at 16 (u32, A x u32) and 20 (u32, B x u32), each 0 when its count is 0.
//
// Every offset, count and index is checked when a file is read; a cut or inconsistent file is
// refused with "MODEL_Relocate - BAD MODEL FILE name (what)", and the reader returns null.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "braxd/driver.h"
#include "vaun/geom/vector.h"

struct DTEX_Texture;

namespace model {

// Piece flags, or-ed with part flags where a part is drawn; the low byte goes with a part into
// the deferred list.
enum Flag : uint32_t {
  kAntialias = 0x1,
  kLightPiece = 0x2,  // drawn added; left out where the card cannot add
  kNeedsClip = 0x4,   // set while drawing: the piece crosses the edges of the view
  kDepthFade = 0x8,   // faded out by distance
  kSoftShade = 0x10,  // software driver: shaded
  kNoDepthTest = 0x20,
  kExactDepth =
      0x40,  // cut polygons take their depth from rhw; the software driver corrects perspective
  kPerspectiveHint = 0x80,
  kGlowPiece = 0x400,  // glow records and no mesh
  kHidden = 0x800,
  kDeferred = 0x1000,  // every part far to near
  kFaded = 0x8000,     // set while drawing: the first vertex set holds the reflection alpha
  kPlaygroundPiece = 0x10000,
  kSingleQuad = 0x20000,  // the part is the quad of the first four vertices
};

// What a name says of its piece.
constexpr int kSortKindChar = 2;
constexpr int kShadingChar = 3;
constexpr int kClassChar = 4;
constexpr char kSortedPieces = 's';
constexpr char kNeverDrawn = '9';
constexpr char kQuadsOnly = '3';

// File layout, for the reader and for the tools that write it.
constexpr int kPieceHeaderBytes = 176;
constexpr int kPartBytes = 36;
constexpr int kSubEntryBytes = 24;
constexpr int kGlowRecordBytes = 24;
constexpr int kNameBytes = 16;
constexpr int kTagBytes = 4;
constexpr int kMaxVertexSets = 2;

}  // namespace model

struct GLOWRECORD {
  VECTOR3 point;
  float glow[3];
};
static_assert(sizeof(GLOWRECORD) == model::kGlowRecordBytes);

struct MODELSUBENTRY {
  uint8_t head[16];
  std::vector<uint32_t> first, second;
};

struct MODELPART {
  char tag[model::kTagBytes];
  DTEX_Texture* texture;
  uint32_t flags;
  std::vector<int32_t> triangles;  // three indices each; drawing far to near reorders them
  std::vector<int32_t> quads;      // four each
  std::vector<MODELSUBENTRY> subentries;

  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
  int QuadCount() const { return static_cast<int>(quads.size() / 4); }
};

struct MODELPIECE {
  char name[model::kNameBytes];
  MODELPIECE* next;
  VECTOR3 box[8];
  VECTOR3 centre;
  uint32_t flags;
  int vertexcount;                  // primaries, or glow records
  int duplicatecount;               // copies of primaries that follow them
  int vertexsets;                   // 1 or 2
  std::vector<int32_t> duplicates;  // for each primary, its copies
  std::vector<VECTOR3> positions;   // one for each primary
  std::vector<GLOWRECORD> glows;
  std::vector<BRAXELVERTEX> vertices;  // the sets one after the other, VertexTotal() each
  std::vector<VECTOR3> normals;        // VertexTotal(), or none for a lit-in-advance piece
  std::vector<uint32_t> basecolours;   // with normals
  std::vector<uint8_t> clipflags;      // VertexTotal()
  int classification;                  // of the last transform: a geom::Visibility
  uint32_t stamp;                      // the state sort's frame of the last transform
  // The boxes of runs of its vertices, for a piece that is drawn by runs: made at its first draw,
  // from positions that stay as they are.
  std::vector<VECTOR3> runboxes;
  bool runsmade = false;
  std::vector<MODELPART> parts;

  int VertexTotal() const { return vertexcount + duplicatecount; }
  BRAXELVERTEX* VertexSet(int set) { return vertices.data() + set * VertexTotal(); }
  char Class() const { return name[model::kClassChar]; }
  bool IsSorted() const { return name[model::kSortKindChar] == model::kSortedPieces; }
};

// Its pieces in file order, linked by `next`; callers may link them otherwise.
struct MODEL {
  std::string name;
  std::vector<MODELPIECE> pieces;

  MODELPIECE* First() { return pieces.empty() ? nullptr : pieces.data(); }
};

using ModelPtr = std::unique_ptr<MODEL>;

// Reads a model file. `name` names it in the report of a bad file, which gives null.
ModelPtr MODEL_Relocate(std::span<const uint8_t> file, const char* name);

// Loads and reads a file, packed or not; null, quietly, when there is no such file.
ModelPtr MODEL_Load(const char* path);

// The texture of the first part of the chain with that tag, or null.
DTEX_Texture* MODEL_FindPartTexture(const MODELPIECE* chain, const char* tag);

// The first piece of the chain with that name, compared over its length; null when none.
MODELPIECE* MODEL_FindPiece(MODELPIECE* chain, const char* name);
