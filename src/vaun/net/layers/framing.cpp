#include "vaun/net/layers/framing.h"

#include <algorithm>
#include <utility>

#include "vaun/core/algorithms/bytes.h"
#include "vaun/core/algorithms/crc.h"

namespace {

constexpr int kCrcSize = 2;
constexpr int kLengthOffset = 1;
constexpr int kLongestFrame = 6 + 255;

// The CRC covers the whole frame, with zeros in its own place. Leaves that right in any case.
bool SealFrame(std::span<uint8_t> frame, int header_size) {
  uint8_t* field = &frame[header_size - kCrcSize];
  const uint16_t claimed = BYTES_getbe(field, kCrcSize);
  BYTES_putbe(field, 0, kCrcSize);
  const uint16_t crc = CRC_calc16(frame.data(), frame.size());
  BYTES_putbe(field, crc, kCrcSize);
  return crc == claimed;
}

bool HasValidCrc(std::span<const uint8_t> frame, int header_size) {
  std::array<uint8_t, kLongestFrame> copy;
  std::ranges::copy(frame, copy.begin());
  return SealFrame(std::span(copy).first(frame.size()), header_size);
}

// What stands at the start of some bytes. A size of 0 means that more bytes are needed to tell.
struct Finding {
  int size;
  bool is_frame;
};

Finding Examine(std::span<const uint8_t> bytes, const FrameFormat& format, int maxpayload) {
  const int noise = std::ranges::find(bytes, kFrameSync) - bytes.begin();
  if (noise > 0 || std::ssize(bytes) < format.header_size) return {noise, false};

  int length = bytes[kLengthOffset];
  if (format.has_close_length && length == kCloseLength) length = 0;
  // A length byte that is itself the sync byte may start the next frame.
  if (length > maxpayload) return {length == kFrameSync ? 1 : 2, false};

  const int size = format.header_size + length;
  if (std::ssize(bytes) < size) return {0, false};
  if (!HasValidCrc(bytes.first(size), format.header_size)) return {format.bad_crc_skip, false};
  return {size, true};
}

}  // namespace

bool WriteFrame(const LayerState& state, std::span<const uint8_t> header,
                std::span<const uint8_t> payload) {
  std::array<uint8_t, kLongestFrame> buffer;
  std::ranges::copy(payload, std::ranges::copy(header, buffer.begin()).out);
  const auto frame = std::span(buffer).first(header.size() + payload.size());
  SealFrame(frame, header.size());
  return state.link->write(state.conn, frame) >= std::ssize(frame);
}

void FrameReader::Fill(const LayerState& state, const FrameFormat& format) {
  const bool datagram = state.link->datagram;
  const int held = datagram ? 0 : end_ - start_;
  MEM_move(buffer_.data(), buffer_.data() + start_, held);
  const int room = (datagram ? format.datagram_size : format.stream_size) - held;
  const int read = state.link->read(state.conn, std::span(buffer_).subspan(held, room));
  start_ = 0;
  end_ = held + std::clamp(read, 0, room);
}

std::span<const uint8_t> FrameReader::Next(const LayerState& state, const FrameFormat& format) {
  while (IsOpen(state.conn)) {
    const auto bytes = std::span(buffer_).subspan(start_, end_ - start_);
    const Finding found = Examine(bytes, format, state.maxpayload);
    if (found.size == 0) break;
    start_ = state.link->datagram ? end_ : start_ + found.size;
    if (found.is_frame) return bytes.first(found.size);
    skipped_ = true;
  }
  return {};
}

bool FrameReader::TakeSkipped() { return std::exchange(skipped_, false); }
