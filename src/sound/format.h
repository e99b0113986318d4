// How banks, streams and reverb files are stored. Needs no linking, so that tools can use it.
#pragma once

#include <array>
#include <cstdint>

namespace sound {

// Tag streams. A tag is followed by a length byte and that many bytes; up to four of them are a
// signed big-endian number. The four marks stand alone.
enum Mark : uint8_t {
  kFiller = 0xFC,
  kSampleHeaderMark = 0xFD,  // ends a region's tags and starts its sample's
  kNextRegionMark = 0xFE,
  kEndMark = 0xFF,
};
constexpr uint8_t kLongLength = 0xFF;  // a big-endian length of four bytes follows

// Bank entries and stream headers have a head before their tags: four bytes, or eight when the
// fourth has this bit.
constexpr int kHeadSize = 4;
constexpr uint8_t kLongHeadBit = 2;

// The value of a table's tag is the table's distance from that value's first byte.
enum RegionTag : uint8_t {
  kTagLowVelocity = 1,
  kTagHighVelocity = 2,
  kTagLowKey = 3,
  kTagHighKey = 4,
  kTagPriority = 6,
  kTagRootKey = 7,
  kTagEnvelopePoints = 9,
  kTagBendRange = 10,  // semitones; also in stream headers
  kTagPan = 12,
  kTagPanSpread = 13,
  kTagVolume = 14,
  kTagVolumeSpread = 15,
  kTagFineTune = 16,  // cents
  kTagDetuneSpread = 17,
  kTagVolumeCurve = 18,  // table of 128
  kTagReverbSend = 19,   // also in stream headers; without it a sound is dry
  kTagBendCurve = 23,    // table of 128
  kTagEnvelope = 25,     // table of EnvelopePoint
  kTagEnvelopeStart = 28,
  kTagVolumeModulation = 29,  // table
  kTagVolumeModulationLength = 30,
  kTagVolumeModulationRandom = 31,
  kTagPitchModulation = 32,  // table
  kTagPitchModulationLength = 33,
  kTagPitchModulationDepth = 34,
  kTagPitchModulationRandom = 35,
  kTagEarlyDetuneSpread = 36,  // cents, drawn apart from kTagDetuneSpread
  kTagPanScale = 37,
  kRegionTagCount,
};

enum SampleTag : uint8_t {
  kTagLayout = 0x80,
  kTagBits = 0x81,
  kTagChannels = 0x82,
  kTagCompression = 0x83,
  kTagRate = 0x84,
  kTagLength = 0x85,  // samples of one channel
  kTagLoopStart = 0x86,
  kTagLoopEnd = 0x87,  // inclusive
  kTagData0 = 0x88,    // from the start of the bank
  kTagData1 = 0x89,
  kTagHardware = 0x92,
  kTagHardwareSlot = 0x93,
  kTagData2 = 0x94,
  kTagData3 = 0x95,
  kTagStretch0 = 0x98,  // and the next three, by channel
  kTagAngle0 = 0x9C,    // likewise
  kTagCodec = 0xA0,
};

// The values of kTagHardware.
constexpr int kHardwareWanted = 2;
constexpr int kHardwareMade = 3;

// Packed samples name their codec by kTagCompression and kTagBits, and two channels of them are
// interleaved. Separate ones name it by kTagCodec, and each channel has its own offset.
enum Layout { kPackedLayout = 0, kSeparateLayout = 1 };

enum Compression {
  kUncompressed = 0,
  kByteCompression = 5,
  kDeltaCompression = 7,
  kFrameCompression = 9,
};

// PCM is signed and little-endian.
enum Codec : uint8_t {
  kFrameCodec = 4,
  kOldPcm8Codec = 6,
  kOldPcm16Codec = 7,
  kPcm16Codec = 8,
  kPcm8Codec = 9,
  kDeltaCodec = 10,
  kVocoderCodec = 64,
};

constexpr int kDefaultRate = 22050;
constexpr int kMostChannels = 4;

// A bank starts with this, little-endian. Then comes a signed 32-bit offset for each entry,
// counted from the offset's own position; 0 means that there is none.
struct BankHeader {
  char magic[4] = {'B', 'N', 'K', 'l'};
  uint8_t version = 2;
  uint8_t unused = 0;
  uint16_t entries = 0;
  uint32_t reserved = 0;
};
static_assert(sizeof(BankHeader) == 12);
constexpr int BankTablePosition(int version) { return version == 4 ? 20 : sizeof(BankHeader); }

// Little-endian.
struct EnvelopePoint {
  int32_t ticks;  // never 0; negative holds for ever
  int32_t level;
};
static_assert(sizeof(EnvelopePoint) == 8);

// Stretch data: an unused byte, half the window, a little-endian 32-bit length in samples, and for
// each window its period less half the window.
constexpr int kStretchHeadSize = 6;

// A stream is chunks, each a tag and a little-endian 32-bit size that includes both.
constexpr uint32_t ChunkTag(const char (&text)[5]) {
  return text[0] | text[1] << 8 | text[2] << 16 | static_cast<uint32_t>(text[3]) << 24;
}
// A head and sample tags.
constexpr uint32_t kHeaderChunk = ChunkTag("SCHl");
// The number of data chunks.
constexpr uint32_t kCountChunk = ChunkTag("SCCl");
// A little-endian 32-bit sample count, then
// - separate: a 32-bit offset for each channel, from the end of these, and the channels' data;
// - packed: one or two channels, interleaved.
// Delta data starts with its history, two 16-bit samples, the latest first: each channel's own when
// separate, and always two pairs when packed. Frame data starts with a byte that is not 0 when the
// codec's header follows.
constexpr uint32_t kDataChunk = ChunkTag("SCDl");
constexpr uint32_t kEndChunk = ChunkTag("SCEl");

// Adaptive delta. A block is a byte of predictor (high nibble) and shift, then 28 signed nibbles,
// the high one first. Two packed channels alternate all nibbles, the first byte's too: channel 0
// has the low ones in a bank and the high ones in a stream.
constexpr int kDeltaBlockSamples = 28;
constexpr int kDeltaBlockSize = 15;
constexpr int kDeltaHistorySize = 4;
constexpr int kDeltaMostShift = 12;

struct DeltaPredictor {
  float latest;
  float earlier;
};
constexpr std::array<DeltaPredictor, 4> kDeltaPredictors = {
    {{0, 0}, {0.9375f, 0}, {1.796875f, -0.8125f}, {1.53125f, -0.859375f}}};

// What a nibble adds to the prediction. The sum is neither rounded nor clipped.
constexpr int DeltaStep(int shift, int nibble) { return ((nibble ^ 8) - 8) * 4096 >> shift; }

// A .fx file is this and the units of the three stages in turn.
struct ReverbHeader {
  uint8_t unused[4];
  uint8_t units[3];  // in series; stage 0 feeds the others, for the even and the odd speakers
  uint8_t decay;
};
struct ReverbUnit {
  uint8_t delay_ms[2];  // big-endian
  int8_t feedback;      // of 127
  int8_t damping;       // of 127
};
static_assert(sizeof(ReverbHeader) == 8 && sizeof(ReverbUnit) == 4);

}  // namespace sound
