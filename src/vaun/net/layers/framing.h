// Frames that can be found again after noise: a sync byte, the payload's length, perhaps more
// header, a CRC-16, and the payload. Private to the two framing layers.
#pragma once

#include <array>

#include "vaun/net/connection/lifecycle.h"

struct FrameFormat {
  int header_size;        // the CRC is its last two bytes
  int bad_crc_skip;       // the bytes dropped from the start of a frame that fails the check
  int datagram_size;      // of the receive buffer, on a datagram link
  int stream_size;        // and on a byte stream
  bool has_close_length;  // a length of kCloseLength stands for a frame with no payload
};

constexpr uint8_t kFrameSync = 0xFE;
constexpr uint8_t kCloseLength = 255;

// Fills in the CRC that ends `header`, and answers whether the link took the whole frame.
bool WriteFrame(const LayerState& state, std::span<const uint8_t> header,
                std::span<const uint8_t> payload);

// Takes bytes from a link and finds the frames in them.
class FrameReader {
 public:
  // Reads from the link once.
  void Fill(const LayerState& state, const FrameFormat& format);

  // The next whole, valid frame, which lasts until the next Fill; empty when there is none. A
  // datagram holds one frame at most, from its first byte.
  std::span<const uint8_t> Next(const LayerState& state, const FrameFormat& format);

  // Whether any bytes were passed over since the last call.
  bool TakeSkipped();

 private:
  std::array<uint8_t, 512> buffer_;
  int start_ = 0;
  int end_ = 0;
  bool skipped_ = false;
};
