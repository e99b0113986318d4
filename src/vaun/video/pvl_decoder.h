// Decodes PVL frames into pictures of PVLPAIRs. Each thread has its own frame in progress.
//
// No bits make it touch memory outside the two pictures. Motion past the reference's edge repeats
// the edge, and once a frame's bits run out or stop making sense, its remaining macroblocks stay as
// the reference has them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "vaun/video/pvl_format.h"

struct PVLFRAME {
  bool is_delta() const { return header.tag != kPvlKeyFrame; }

  // Whether its picture becomes the reference of the frames that follow.
  bool is_reference() const { return header.tag != kPvlExtraFrame; }

  size_t picture_bytes() const { return PVL_PictureBytes(header.width, header.height); }

  PVLHEADER header;
  std::span<const uint8_t> bits;  // inside the chunk
};

// Nothing for a chunk that is cut, is no video frame, or states an impossible picture size.
std::optional<PVLFRAME> PVL_ReadFrame(std::span<const uint8_t> chunk);

// Decodes a whole frame. An empty reference, as before the first frame, counts as black. Returns
// false when the frame is damaged, or when `picture` is too small, which is then left alone.
bool PVL_DecodeFrame(const PVLFRAME& frame, std::span<const uint8_t> reference,
                     std::span<uint8_t> picture);

// The same in steps: begin, then decode each macroblock in raster order. (x, y) is its top-left
// pixel in pictures `width` pixels wide. The bits must stay valid until the last one.
void PVL_BeginFrame(std::span<const uint8_t> bits, bool delta, int quality);
bool PVL_DecodeMacroblock(std::span<const uint8_t> reference, std::span<uint8_t> picture, int width,
                          int x, int y);
