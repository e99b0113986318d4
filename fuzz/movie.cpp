// Movies: the chunks of a PVL file cut as a stream cuts them, and each video frame decoded onto
// the reference of the frames before it.

#include <vector>

#include "fuzz/fuzz.h"
#include "vaun/video/pvl_decoder.h"

void FUZZ_Input(FuzzBytes input) {
  std::vector<uint8_t> reference, picture;
  while (input.size() >= sizeof(STREAMCHUNK)) {
    const auto* chunk = reinterpret_cast<const STREAMCHUNK*>(input.data());
    const size_t size = chunk->size();
    if (size < sizeof(STREAMCHUNK) || size > input.size()) break;
    if (const std::optional<PVLFRAME> frame = PVL_ReadFrame(input.first(size))) {
      picture.assign(frame->picture_bytes(), 0);
      const bool fits = reference.size() == picture.size();
      if (PVL_DecodeFrame(*frame, fits ? reference : std::span<const uint8_t>(), picture) &&
          frame->is_reference())
        reference.swap(picture);
    }
    input = input.subspan(size);
  }
}
