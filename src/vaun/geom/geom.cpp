#include "vaun/geom/geom.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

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

// Four of a value, one to a lane, in the compiler's portable notation: each operation works on
// the lanes one by one, in the order written, so a lane comes out bit for bit as a scalar would.
constexpr int kLanes = 4;
using Lanes = float __attribute__((vector_size(4 * kLanes)));
using Masks = int32_t __attribute__((vector_size(4 * kLanes)));  // a comparison gives 0 or -1

Lanes Broadcast(float value) { return Lanes{value, value, value, value}; }
Masks Broadcast(int32_t value) { return Masks{value, value, value, value}; }

// Four records, a row of lanes each, become four rows of one field each; and back.
struct Rows {
  Lanes row[kLanes];
};

Rows Transposed(const Rows& in) {
  const Lanes low01 = __builtin_shufflevector(in.row[0], in.row[1], 0, 4, 1, 5);
  const Lanes high01 = __builtin_shufflevector(in.row[0], in.row[1], 2, 6, 3, 7);
  const Lanes low23 = __builtin_shufflevector(in.row[2], in.row[3], 0, 4, 1, 5);
  const Lanes high23 = __builtin_shufflevector(in.row[2], in.row[3], 2, 6, 3, 7);
  return {{__builtin_shufflevector(low01, low23, 0, 1, 4, 5),
           __builtin_shufflevector(low01, low23, 2, 3, 6, 7),
           __builtin_shufflevector(high01, high23, 0, 1, 4, 5),
           __builtin_shufflevector(high01, high23, 2, 3, 6, 7)}};
}

// The records that the lanes of a block stand for. A short last block repeats its last record,
// which writes the same values to it again.
struct Block {
  int at[kLanes];
  bool run = false;  // four records in a row
};

// Four records in a row, which the compiler reaches from the first one's address.
Block RunAt(int first) { return {{first, first + 1, first + 2, first + 3}, true}; }

Block BlockAt(int first, int count, const int* indices) {
  const int last = count - 1;
  Block block = {
      {first, std::min(first + 1, last), std::min(first + 2, last), std::min(first + 3, last)}};
  if (indices) {
    for (int& n : block.at) n = indices[n];
  }
  return block;
}

// Four points, a field to each row; the fourth row is unused.
Rows ReadPoints(Input records, const Block& block) {
  Rows rows = {};
#pragma GCC unroll 4
  for (int lane = 0; lane < kLanes; ++lane) {
    const std::byte* point = records.base + block.at[lane] * records.stride;
#pragma GCC unroll 3
    for (int field = 0; field < 3; ++field) {
      float value;
      std::memcpy(&value, point + field * sizeof value, sizeof value);
      rows.row[field][lane] = value;
    }
  }
  return rows;
}

// Four records, a field to each row, read as 16 bytes each: screen positions, or points whose next
// four bytes are the caller's too.
Rows ReadPositions(Input records, const Block& block) {
  Rows rows;
#pragma GCC unroll 4
  for (int lane = 0; lane < kLanes; ++lane) rows.row[lane] = records.Read<Lanes>(block.at[lane]);
  return Transposed(rows);
}

template <typename Record>
void WriteBlock(Output records, const Block& block, const Rows& fields) {
  const Rows rows = Transposed(fields);
#pragma GCC unroll 4
  for (int lane = 0; lane < kLanes; ++lane) {
    std::memcpy(records.base + block.at[lane] * records.stride, &rows.row[lane], sizeof(Record));
  }
}

enum Field { kX, kY, kZ, kRhw };

// Rotated by rows of the matrix, as VECTOR3 * MATRIX3 does, then translated.
Rows Moved(const Rows& points, const MATRIX3& rotation, const VECTOR3& translation) {
  const Lanes x = points.row[kX], y = points.row[kY], z = points.row[kZ];
  const VECTOR3(&m)[3] = rotation.row;
  return {{x * Broadcast(m[0].x) + y * Broadcast(m[1].x) + z * Broadcast(m[2].x) +
               Broadcast(translation.x),
           x * Broadcast(m[0].y) + y * Broadcast(m[1].y) + z * Broadcast(m[2].y) +
               Broadcast(translation.y),
           x * Broadcast(m[0].z) + y * Broadcast(m[1].z) + z * Broadcast(m[2].z) +
               Broadcast(translation.z),
           Lanes{}}};
}

Rows Translated(const Rows& points, const VECTOR3& translation) {
  return {{points.row[kX] + Broadcast(translation.x), points.row[kY] + Broadcast(translation.y),
           points.row[kZ] + Broadcast(translation.z), Lanes{}}};
}

Rows Projected(const Rows& points, const PROJECTION& view) {
  const Lanes z = points.row[kZ];
  const Masks at_eye = z == Broadcast(0.0f);
  const Masks inverse = Masks(Broadcast(1.0f) / z);
  const Lanes rhw = Lanes((at_eye & Masks(Broadcast(kRhwAtEye))) | (~at_eye & inverse));
  return {{points.row[kX] * Broadcast(view.scalex) * rhw + Broadcast(view.centrex),
           Broadcast(view.centrey) - points.row[kY] * Broadcast(view.scaley) * rhw,
           (z - Broadcast(view.znear)) * Broadcast(view.zscale), rhw}};
}

// The limits of a clip volume as Outcodes compares them, and the bits it gives, each in every
// lane: made once for a draw.
struct Limits {
  Masks left, right, top, bottom, near_rhw;
  Masks below_one;  // the rank of the largest float below 1
  Masks left_bit, right_bit, top_bit, bottom_bit, near_bit, far_bit, turned;

  explicit Limits(const ClipVolume& volume)
      : left(Broadcast(ClipVolume::Rank(volume.left))),
        right(Broadcast(ClipVolume::Rank(volume.right))),
        top(Broadcast(ClipVolume::Rank(volume.top))),
        bottom(Broadcast(ClipVolume::Rank(volume.bottom))),
        near_rhw(Broadcast(ClipVolume::Rank(volume.near_rhw))),
        below_one(Broadcast(ClipVolume::Rank(1.0f) - 1)),
        left_bit(Broadcast(int32_t{clip::kLeft})),
        right_bit(Broadcast(int32_t{clip::kRight})),
        top_bit(Broadcast(int32_t{clip::kTop})),
        bottom_bit(Broadcast(int32_t{clip::kBottom})),
        near_bit(Broadcast(int32_t{clip::kNear})),
        far_bit(Broadcast(int32_t{clip::kFar})),
        turned(Broadcast(
            int32_t{clip::kNear | clip::kTop | clip::kBottom | clip::kLeft | clip::kRight})) {}
};

// Out of line, so that a transform holds the limits and bits in memory and reads each as an
// operand, where it would make the known bits again in every block for want of registers.
[[gnu::noinline]] Limits LimitsOf(const ClipVolume& volume) { return Limits(volume); }

// ClipVolume::Outcode, a lane for each position.
Masks Outcodes(const Rows& positions, const Limits& limits) {
  const Masks x = Masks(positions.row[kX]), y = Masks(positions.row[kY]);
  const Masks z = Masks(positions.row[kZ]), rhw = Masks(positions.row[kRhw]);
  const auto beyond = [](Masks value, Masks low, Masks high, Masks below, Masks above) {
    return value < low ? below : (value > high) & above;
  };
  const Masks sides = beyond(x, limits.left, limits.right, limits.left_bit, limits.right_bit) |
                      beyond(y, limits.top, limits.bottom, limits.top_bit, limits.bottom_bit);
  const Masks depth =
      rhw > limits.near_rhw ? limits.near_bit : (z > limits.below_one) & limits.far_bit;
  // Dividing by a negative depth has turned every side test round.
  return rhw < Broadcast(0) ? sides ^ limits.turned : sides | depth;
}

// Stores the codes of a block and gathers their AND and OR.
struct CodeWriter {
  uint8_t* codes;
  Masks all = Broadcast(0xFF);
  Masks any = Broadcast(0);

  void Write(const Block& block, Masks block_codes) {
    if (block.run) {
      // A code is at most 0x3F, and the four of a run are stored together.
      using Bytes = uint8_t __attribute__((vector_size(4 * kLanes)));
      const Bytes bytes = __builtin_shufflevector(Bytes(block_codes), Bytes(block_codes), 0, 4, 8,
                                                  12, 0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12);
      std::memcpy(codes + block.at[0], &bytes, kLanes);
    } else {
#pragma GCC unroll 4
      for (int lane = 0; lane < kLanes; ++lane) codes[block.at[lane]] = uint8_t(block_codes[lane]);
    }
    all &= block_codes;
    any |= block_codes;
  }

  void Publish() const {
    GEOM_andcodes = uint8_t(all[0] & all[1] & all[2] & all[3]);
    GEOM_orcodes = uint8_t(any[0] | any[1] | any[2] | any[3]);
  }
};

// Transforms the points a block at a time. With kProjecting, the codes are made on the way when
// they are asked for.
template <bool kRotating, bool kProjecting>
[[gnu::flatten]] void Transform(uint32_t flags, int count, Input input, Output output) {
  const MATRIX3 rotation = kRotating ? *g_settings.rotation : kIdentityMatrix;
  const VECTOR3 translation = flags & kTranslate ? *g_settings.translation : VECTOR3{};
  const PROJECTION projection = g_projection;
  const Limits limits = LimitsOf(g_clipVolume);
  const int* const indices = flags & kIndexed ? g_settings.indices : nullptr;
  VECTOR3* const view = flags & kKeepView ? g_settings.view : nullptr;
  CodeWriter codes{g_settings.outcodes};
  const bool coding = kProjecting && (flags & kOutcodes);

  const auto transform = [&](const Block& block, const Rows& read) {
    const Rows points =
        kRotating ? Moved(read, rotation, translation) : Translated(read, translation);
    if constexpr (kProjecting) {
      if (view)
        WriteBlock<VECTOR3>({reinterpret_cast<std::byte*>(view), sizeof *view}, block, points);
      const Rows positions = Projected(points, projection);
      WriteBlock<ScreenPosition>(output, block, positions);
      if (coding) codes.Write(block, Outcodes(positions, limits));
    } else {
      WriteBlock<VECTOR3>(output, block, points);
    }
  };
  // Without an index list the blocks are runs of four records, but for a short last one. A run's
  // points are read 16 bytes each while another record follows it, which holds the last 4 bytes.
  int first = 0;
  if (!indices) {
    const int end = input.stride >= ptrdiff_t{sizeof(VECTOR3)} ? count - 1 : 0;
    for (; first + kLanes <= end; first += kLanes) {
      const Block run = RunAt(first);
      transform(run, ReadPositions(input, run));
    }
    for (; first + kLanes <= count; first += kLanes) {
      const Block run = RunAt(first);
      transform(run, ReadPoints(input, run));
    }
  }
  for (; first < count; first += kLanes) {
    const Block block = BlockAt(first, count, indices);
    transform(block, ReadPoints(input, block));
  }
  if (coding) codes.Publish();
}

using TransformEntry = decltype(&Transform<false, false>);

// By whether the points are rotated, then by whether they are projected.
constexpr TransformEntry kTransforms[2][2] = {
    {Transform<false, false>, Transform<false, true>},
    {Transform<true, false>, Transform<true, true>},
};

// The same steps in the instructions of a processor that has AVX2: each operation on the lanes is
// the baseline's, one for one, as products and sums are never fused, so the bits are the same; it
// takes fewer moves and broadcasts between them.
#if defined(__x86_64__) && !defined(__clang__)
template <bool kRotating, bool kProjecting>
[[gnu::target("avx2"), gnu::flatten]] void TransformAvx2(uint32_t flags, int count, Input input,
                                                         Output output) {
  Transform<kRotating, kProjecting>(flags, count, input, output);
}

constexpr TransformEntry kTransformsAvx2[2][2] = {
    {TransformAvx2<false, false>, TransformAvx2<false, true>},
    {TransformAvx2<true, false>, TransformAvx2<true, true>},
};

const TransformEntry (&TransformsOfProcessor())[2][2] {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? kTransformsAvx2 : kTransforms;
}
#else
const TransformEntry (&TransformsOfProcessor())[2][2] { return kTransforms; }
#endif

// The codes of positions that are already on the screen.
[[gnu::flatten]] void MakeOutcodes(uint32_t flags, int count, Output vertices) {
  const Limits limits = LimitsOf(g_clipVolume);
  const int* const indices = flags & kIndexed ? g_settings.indices : nullptr;
  const Input positions = {vertices.base, vertices.stride};
  CodeWriter codes{g_settings.outcodes};
  int first = 0;
  const auto code = [&](const Block& block) {
    codes.Write(block, Outcodes(ReadPositions(positions, block), limits));
  };
  if (!indices)
    for (; first + kLanes <= count; first += kLanes) code(RunAt(first));
  for (; first < count; first += kLanes) code(BlockAt(first, count, indices));
  codes.Publish();
}

// Whether any of four counts is above 0.
bool AnyAboveZero(Masks counts) {
  const Masks above = counts > Broadcast(0);
  uint64_t halves[2];
  std::memcpy(halves, &above, sizeof halves);
  return halves[0] | halves[1];
}

void Replicate(uint32_t flags, int count, Output vertices) {
  const Settings set = g_settings;
  const Output copies = {static_cast<std::byte*>(set.copies), vertices.stride};
  const Input counts = {reinterpret_cast<const std::byte*>(set.copy_counts), sizeof(int)};
  int next = 0;
  const auto replicate = [&](int source) {
    const int times = set.copy_counts[source];
    if (times <= 0) return;
    const ScreenPosition position = vertices.Read<ScreenPosition>(source);
    for (int copy = next; copy < next + times; ++copy) copies.Write(copy, position);
    if (flags & kOutcodes) std::fill_n(set.copy_outcodes + next, times, set.outcodes[source]);
    next += times;
  };
  // Most points have no copies, so four in a row that have none are passed over at once.
  int first = 0;
  for (; first + kLanes <= count; first += kLanes) {
    if (!AnyAboveZero(counts.Read<Masks>(first))) continue;
    for (int source = first; source < first + kLanes; ++source) replicate(source);
  }
  for (; first < count; ++first) replicate(first);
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
    TransformsOfProcessor()[(flags & kRotate) != 0][(flags & kProject) != 0](flags, count, points,
                                                                             vertices);
  }
  if ((flags & kOutcodes) && !(flags & kProject)) MakeOutcodes(flags, count, vertices);
  if (flags & kReplicate) Replicate(flags, count, vertices);
  return flags;
}

void GEOM_boundruns(int count, const VECTOR3* points, int run, VECTOR3* boxes) {
  for (int first = 0; first < count; first += run, boxes += 8) {
    VECTOR3 low = points[first], high = low;
    for (int i = first + 1; i < std::min(count, first + run); ++i) {
      const VECTOR3& p = points[i];
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    for (int corner = 0; corner < 8; ++corner) {
      boxes[corner] = {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                       corner & 4 ? high.z : low.z};
    }
  }
}

void GEOM_drawruns(int count, const VECTOR3* points, void* output, int run, const VECTOR3* boxes) {
  constexpr uint32_t kAsked = kToScreen | kOutcodes;
  if (count < 1 || !points || !output) return;
  const uint32_t flags = UsableFlags(kAsked);
  if (!(flags & kOutcodes) || run < kLanes || run % kLanes != 0) {
    GEOM_draw(kAsked, count, points, output);
    return;
  }
  const Settings set = g_settings;
  const TransformEntry transform = TransformsOfProcessor()[(flags & kRotate) != 0][1];
  // The corners of every box in one pass, as GEOM_classifypoints would see each box.
  const int runs = (count + run - 1) / run;
  static std::vector<ScreenPosition> corners;
  static std::vector<uint8_t> corner_codes;
  corners.resize(size_t(8 * runs));
  corner_codes.resize(corners.size());
  g_settings.outcodes = corner_codes.data();
  transform(flags, 8 * runs, {reinterpret_cast<const std::byte*>(boxes), sizeof(VECTOR3)},
            {reinterpret_cast<std::byte*>(corners.data()), sizeof(ScreenPosition)});

  const Input input = {reinterpret_cast<const std::byte*>(points), set.in_stride};
  const Output vertices = {static_cast<std::byte*>(output), set.out_stride};
  uint8_t all = 0xFF, any = 0;
  int waiting = 0;  // the first run not yet drawn
  const auto draw_up_to = [&](int end) {
    const int first = waiting * run, last = std::min(count, end * run);
    if (first < last) {
      g_settings.outcodes = set.outcodes + first;
      transform(flags, last - first, {input.base + first * input.stride, input.stride},
                {vertices.base + first * vertices.stride, vertices.stride});
      all &= GEOM_andcodes;
      any |= GEOM_orcodes;
    }
  };
  for (int r = 0; r < runs; ++r) {
    uint8_t shared = 0xFF;
    for (int corner = 0; corner < 8; ++corner) shared &= corner_codes[size_t(8 * r + corner)];
    if (!shared) continue;
    draw_up_to(r);
    waiting = r + 1;
    const int first = r * run;
    std::fill_n(set.outcodes + first, std::min(run, count - first), shared);
    all &= shared;
    any |= shared;
  }
  draw_up_to(runs);
  g_settings = set;
  GEOM_andcodes = all;
  GEOM_orcodes = any;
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

void GEOM_projectpoints(int count, const VECTOR3* points, float* x, float* y) {
  const ScopedSettings scope;
  constexpr int kBatch = 32;
  ScreenPosition positions[kBatch];
  GEOM_setoutcodes(nullptr);
  GEOM_setinstride(sizeof(VECTOR3));
  GEOM_setstride(sizeof(ScreenPosition));
  for (int first = 0; first < count; first += kBatch) {
    const int batch = std::min(kBatch, count - first);
    GEOM_draw(kProject, batch, points + first, positions);
    for (int i = 0; i < batch; ++i) {
      if (x) x[first + i] = positions[i].x;
      y[first + i] = positions[i].y;
    }
  }
}

void GEOM_unproject(float x, float y, VECTOR3* direction) {
  const PROJECTION& view = g_projection;
  *direction = {(x - view.centrex) / view.scalex, (view.centrey - y) / view.scaley, 1};
}

int GEOM_classifypoints(int count, const VECTOR3* points) {
  const ScopedSettings scope;
  constexpr int kBatch = 32;
  ScreenPosition positions[kBatch];
  uint8_t codes[kBatch];
  GEOM_setoutcodes(codes);
  GEOM_setinstride(sizeof(VECTOR3));
  GEOM_setstride(sizeof(ScreenPosition));
  uint8_t all = 0xFF;
  uint8_t any = 0;
  for (int first = 0; first < count; first += kBatch) {
    const int batch = std::min(kBatch, count - first);
    GEOM_draw(kToScreen | kOutcodes, batch, points + first, positions);
    all &= GEOM_andcodes;
    any |= GEOM_orcodes;
    // What a draw of the last point alone would leave.
    if (first + batch == count) GEOM_andcodes = GEOM_orcodes = codes[batch - 1];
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
