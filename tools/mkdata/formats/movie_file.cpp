#include "mkdata/formats/movie_file.h"

#include <algorithm>
#include <numbers>

#include "mkdata/formats/sound_files.h"
#include "vaun/video/pvl_format.h"

namespace mkdata {
namespace {

using namespace pvl;
using Block = std::array<float, kBlockSamples>;
using Macroblock = std::array<Block, kBlocksPerMacroblock>;

constexpr int kQuality = 2;
// A player that falls behind drops all up to the next key frame.
constexpr int kKeyFrameInterval = 8;
// The player reads several frames ahead, and must have sound in hand by then.
constexpr int kSoundLeadMs = 800;
// A block whose samples have all changed by less is copied from the frame before.
constexpr float kLeastChange = 0.5f;

class BitWriter {
 public:
  void Write(uint32_t value, int length) {
    pending_ = pending_ << length | (value & ((1u << length) - 1));
    count_ += length;
    if (count_ < 16) return;
    count_ -= 16;
    Put<uint16_t>(bytes_, pending_ >> count_);
  }

  void Write(Code code) { Write(code.bits, code.length); }

  Bytes Finish() {
    Write(0, 15);
    Align(bytes_, sizeof(uint32_t));
    return bytes_;
  }

 private:
  Bytes bytes_;
  uint32_t pending_ = 0;
  int count_ = 0;
};

// Samples have seven bits, so they are half of the usual eight-bit ones.
Macroblock ReadMacroblock(const Canvas& picture, int left, int top) {
  Macroblock blocks = {};
  const uint32_t* const corner = &picture.pixels()[top * picture.width() + left];
  for (int y = 0; y < kPvlMacroblockSide; ++y) {
    for (int x = 0; x < kPvlMacroblockSide; ++x) {
      const uint32_t pixel = corner[y * picture.width() + x];
      const float red = (pixel >> 16 & 0xFF) / 2.0f;
      const float blue = (pixel & 0xFF) / 2.0f;
      const float luma = 0.299f * red + 0.587f * (pixel >> 8 & 0xFF) / 2 + 0.114f * blue;
      const int quarter = y / kBlockSide * 2 + x / kBlockSide;
      blocks[quarter][y % kBlockSide * kBlockSide + x % kBlockSide] = luma - kSampleBias;

      const int shared = y / 2 * kBlockSide + x / 2;  // by four pixels
      blocks[kCb][shared] += (blue - luma) / 1.772f / 4;
      blocks[kCr][shared] += (red - luma) / 1.402f / 4;
    }
  }
  return blocks;
}

// The cosine transform of each row, as a column. Twice over, that is the transform of the block.
Block TransformRows(const Block& block) {
  static const Block kCosines = [] {
    Block cosines;
    for (int at = 0; at < kBlockSamples; ++at) {
      const int frequency = at / kBlockSide;
      cosines[at] = std::sqrt((frequency ? 2.0 : 1.0) / kBlockSide) *
                    std::cos((at % kBlockSide + 0.5) * frequency * std::numbers::pi / kBlockSide);
    }
    return cosines;
  }();

  Block result;
  for (int at = 0; at < kBlockSamples; ++at) {
    const float* const cosines = &kCosines[at / kBlockSide * kBlockSide];
    const float* const row = &block[at % kBlockSide * kBlockSide];
    float sum = 0;
    for (int i = 0; i < kBlockSide; ++i) sum += row[i] * cosines[i];
    result[at] = sum;
  }
  return result;
}

void WriteRunLevel(BitWriter& bits, int run, int level) {
  for (const RunLevel& entry : kRunLevels) {
    if (entry.run != run || entry.level != std::abs(level)) continue;
    bits.Write(entry.code);
    return bits.Write(level < 0, 1);
  }
  bits.Write(kEscape);
  bits.Write(level, kEscapeLevelBits);
  bits.Write(run, kEscapeRunBits);
}

void WriteBlock(BitWriter& bits, const Block& block) {
  const Block coefficients = TransformRows(TransformRows(block));
  bits.Write(std::clamp<long>(std::lrint(2 * coefficients[0] / kBlockSide), INT8_MIN, INT8_MAX), 8);
  for (int place = 1, run = 0; place < kBlockSamples; ++place, ++run) {
    const int index = kScan[place];
    const int level = std::lrint(coefficients[index] * 16 / (kQuantiser[index] * kQuality));
    if (level == 0) continue;
    WriteRunLevel(bits, run, level);
    run = -1;
  }
  bits.Write(kEndOfBlock);
}

bool LooksTheSame(const Block& first, const Block& second) {
  return std::ranges::equal(first, second,
                            [](float a, float b) { return std::abs(a - b) < kLeastChange; });
}

void WriteCopyFlags(BitWriter& bits, unsigned copied) {
  constexpr unsigned kAll = (1 << kBlocksPerMacroblock) - 1;
  if (copied == 0) return bits.Write(0b00, 2);
  if (copied == kAll) {
    bits.Write(0b1, 1);
  } else {
    bits.Write(0b01, 2);
    bits.Write(copied, kBlocksPerMacroblock);
  }
  bits.Write(SmallValueCode(0));  // no motion either way
  bits.Write(SmallValueCode(0));
}

void WriteMacroblock(BitWriter& bits, const Macroblock& blocks, std::span<Block> coded, bool key) {
  unsigned copied = 0;
  if (!key) {
    for (int index = 0; index < kBlocksPerMacroblock; ++index)
      copied |= LooksTheSame(blocks[index], coded[index]) << index;
    WriteCopyFlags(bits, copied);
  }
  for (int index = 0; index < kBlocksPerMacroblock; ++index) {
    if (copied >> index & 1)
      bits.Write(SmallValueCode(0));
    else
      WriteBlock(bits, coded[index] = blocks[index]);
  }
}

}  // namespace

MovieWriter::MovieWriter(int frame_milliseconds, const Stereo& sound)
    : frame_milliseconds_(frame_milliseconds), sound_(StreamChunks(sound)) {}

void MovieWriter::AddSoundUpTo(int milliseconds) {
  constexpr size_t kChunksBeforeData = 2;
  const size_t wanted = kChunksBeforeData + Samples(milliseconds / 1000.0) / kChunkSamples + 1;
  while (sound_written_ < std::min(wanted, sound_.size())) Append(file_, sound_[sound_written_++]);
}

void MovieWriter::AddFrame(const Canvas& picture) {
  AddSoundUpTo(frames_ * frame_milliseconds_ + kSoundLeadMs);
  const bool key = frames_++ % kKeyFrameInterval == 0;
  const int across = picture.width() / kPvlMacroblockSide;
  const int macroblocks = across * (picture.height() / kPvlMacroblockSide);
  coded_.resize(macroblocks * kBlocksPerMacroblock);

  BitWriter writer;
  for (int at = 0; at < macroblocks; ++at) {
    const Macroblock blocks =
        ReadMacroblock(picture, at % across * kPvlMacroblockSide, at / across * kPvlMacroblockSide);
    WriteMacroblock(writer, blocks, std::span(coded_).subspan(at * kBlocksPerMacroblock), key);
  }
  const Bytes bits = writer.Finish();

  PVLHEADER header = {};
  header.tag = key ? kPvlKeyFrame : kPvlDeltaFrame;
  header.chunk_size = sizeof header + bits.size();
  header.duration = frame_milliseconds_ << 16;
  header.width = picture.width();
  header.height = picture.height();
  header.quality = kQuality;
  Put<PVLHEADER>(file_, header);
  Append(file_, bits);
}

Bytes MovieWriter::Finish() {
  while (sound_written_ < sound_.size()) Append(file_, sound_[sound_written_++]);
  return std::move(file_);
}

}  // namespace mkdata
