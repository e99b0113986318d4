// Writes a PVL movie.
#pragma once

#include <array>
#include <vector>

#include "mkdata/bytes.h"
#include "mkdata/draw/canvas.h"
#include "mkdata/synth/signal.h"
#include "vaun/video/pvl_codes.h"

namespace mkdata {

class MovieWriter {
 public:
  // The sound starts with the first frame.
  MovieWriter(int frame_milliseconds, const Stereo& sound);

  // Opaque, of the same size each time, and a whole number of macroblocks wide and high.
  void AddFrame(const Canvas& picture);

  Bytes Finish();

 private:
  using Block = std::array<float, pvl::kBlockSamples>;

  void AddSoundUpTo(int milliseconds);

  const int frame_milliseconds_;
  const std::vector<Bytes> sound_;
  size_t sound_written_ = 0;
  int frames_ = 0;
  std::vector<Block> coded_;  // what each block was when it was last coded
  Bytes file_;
};

}  // namespace mkdata
