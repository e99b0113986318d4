#include "sound/speech/recordings.h"

#include <algorithm>

#include "vaun/core/algorithms/bytes.h"

namespace speech {
namespace {

// Positions in the file. The table is followed by the ring, if any, then by a count of groups and
// a bit for each recording.
enum Field {
  kId = 0,
  kKind = 2,
  kShape = 4,  // attributes in the low nibble; the high one is set when recordings get used up
  kCount = 5,
  kRingLength = 6,
  kCopySize = 8,
  kVariants = 10,
  kTable = 12,
};

constexpr size_t kMostAttributes = 4;
constexpr uint32_t kUnit = 256;  // of offsets and sizes
constexpr int kNoVariants = 0xFFFF;
constexpr uint8_t kEmpty = 255;

}  // namespace

int Recordings::id() const { return BYTES_getle(&file_[kId], 2); }
int Recordings::kind() const { return BYTES_getle(&file_[kKind], 2); }
int Recordings::count() const { return file_[kCount]; }
size_t Recordings::entry_size() const { return 2 + file_[kShape] % 16; }
bool Recordings::is_used_up() const { return file_[kShape] / 16 != 0; }
uint32_t Recordings::copy_size() const { return BYTES_getle(&file_[kCopySize], 2) * kUnit; }

const uint8_t* Recordings::Entry(int recording) const {
  return &file_[kTable + recording * entry_size()];
}

bool Recordings::IsAlias(int recording) const { return Entry(recording)[0] & 0x80; }

// That of the first recording from this one on that has data, or the end of the data.
uint32_t Recordings::Offset(int recording) const {
  while (recording < count() && IsAlias(recording)) ++recording;
  return recording < count() ? BYTES_getbe(Entry(recording), 2) * kUnit : copy_size();
}

bool Recordings::HasSoundTable() const {
  for (int i = 0; i < count(); ++i) {
    const int target = Entry(i)[1];
    if (IsAlias(i) ? target >= count() || IsAlias(target) : Offset(i) > Offset(i + 1)) return false;
  }
  return true;
}

std::optional<Recordings> Recordings::Open(std::span<uint8_t> file, uint32_t seed) {
  if (file.size() < kTable) return {};
  Recordings self;
  self.file_ = file;
  const size_t count = self.count();
  const size_t ring_start = kTable + count * self.entry_size();
  const size_t ring_size = file[kRingLength] ? 1 + file[kRingLength] : 0;
  const size_t groups_at = ring_start + ring_size;
  if (self.entry_size() > 2 + kMostAttributes || groups_at > file.size()) return {};
  if (!self.HasSoundTable()) return {};

  self.ring_ = file.subspan(ring_start, ring_size);
  if (ring_size > 0) {
    const auto unused = std::ranges::count(self.ring_.subspan(1), kEmpty);
    if (self.ring_[0] >= file[kRingLength] || unused != file[kRingLength]) return {};
  }

  self.bits_ = file.subspan(std::min(groups_at + 1, file.size()));
  if (!self.is_used_up()) return self;
  if (self.bits_.empty() || self.bits_.size() * 8 < count || file[groups_at] == 0) return {};
  const size_t groups = file[groups_at];
  const size_t group = seed % groups;
  for (size_t i = group * count / groups; i < (group + 1) * count / groups; ++i)
    self.bits_[i / 8] |= 1 << i % 8;
  return self;
}

bool Recordings::HasVariant(int variant) const {
  const int variants = BYTES_getle(&file_[kVariants], 2);
  return variants != kNoVariants && variant >= 0 && variant < variants;
}

int Recordings::Attribute(int recording, size_t which) const {
  return 2 + which < entry_size() ? Entry(recording)[2 + which] : -1;
}

Recordings::Extent Recordings::ExtentOf(int recording, int variant) const {
  if (IsAlias(recording)) recording = Entry(recording)[1];
  return {Offset(recording) + std::max(variant, 0) * copy_size(),
          Offset(recording + 1) - Offset(recording)};
}

bool Recordings::IsAvailable(int recording, int variant) const {
  if (!is_used_up() && (variant < 0 || bits_.empty())) return true;
  const size_t bit = is_used_up() ? recording : variant * count() + recording;
  return bit / 8 < bits_.size() && bits_[bit / 8] >> bit % 8 & 1;
}

int Recordings::Age(int recording) const {
  const int length = file_[kRingLength];
  for (int age = 1; age <= length; ++age) {
    if (ring_[1 + (ring_[0] + length - age) % length] == recording) return age;
  }
  return 0;
}

void Recordings::MarkUsed(int recording) {
  if (is_used_up()) bits_[recording / 8] &= ~(1 << recording % 8);
  if (ring_.empty()) return;
  ring_[1 + ring_[0]] = recording;
  ring_[0] = (ring_[0] + 1) % file_[kRingLength];
}

}  // namespace speech
