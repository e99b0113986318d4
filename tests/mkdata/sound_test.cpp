// The synthesiser, and the movie writer against the game's decoder.

#include <gmock/gmock.h>

#include "mkdata/formats/movie_file.h"
#include "mkdata/source.h"
#include "mkdata/synth/score.h"
#include "support/scratch_drive.h"
#include "vaun/video/pvl_decoder.h"

namespace mkdata {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// A bar lasts two seconds.
Stereo Play(const std::string& score) {
  SetSourceFolder(ScratchFolder());
  WriteScratchFile("sound/instruments.txt", "flute sine sustain=1 release=0.05\n");
  WriteScratchFile("score.txt", "track flute 0 -100 0 0\n" + score);
  return PlayScore("score.txt");
}

Signal During(const Signal& signal, double from, double to) {
  return {signal.begin() + Samples(from), signal.begin() + Samples(to)};
}

int CountCycles(const Signal& signal) {
  int cycles = 0;
  for (size_t at = 1; at < signal.size(); ++at) cycles += signal[at - 1] < 0 && signal[at] >= 0;
  return cycles;
}

TEST(MkdataScore, NotesHaveTheirPitchTimeAndPlace) {
  const auto [left, right] = Play("flute.a A4:4 -:4 Bb3:8\nplay 2 flute.a\n");
  ASSERT_EQ(std::ssize(left), Samples(4));
  EXPECT_NEAR(CountCycles(During(left, 2.1, 2.35)), 440 / 4, 1);
  EXPECT_LT(Peak(During(left, 2.9, 3)), 0.001);
  EXPECT_NEAR(CountCycles(During(left, 3.1, 3.6)), 233 / 2, 1);
  EXPECT_EQ(Peak(right), 0);
}

TEST(MkdataScore, OnlyALoopBeginsWithItsOwnEnd) {
  const std::string score = "flute.a -:15 A4:1\nplay 1 flute.a\n";
  EXPECT_EQ(Peak(During(Play(score)[0], 0, 0.01)), 0);
  EXPECT_GT(Peak(During(Play("loop\n" + score)[0], 0, 0.01)), 0.1);
}

TEST(MkdataScore, MistakesNameTheirLine) {
  const std::pair<const char*, const char*> mistakes[] = {
      {"flute.a A4:15 | A4:17", "a bar must have 16 steps"},
      {"flute.a H4:16", "\"H4\" is no note"},
      {"oboe.a A4:16", "oboe.a belongs to no track"},
      {"play 1 flute.b", "unknown pattern flute.b"}};
  for (const auto& mistake : mistakes) {
    EXPECT_THAT([&] { Play(mistake.first); },
                ThrowsMessage<Error>(AllOf(HasSubstr("score.txt:2"), HasSubstr(mistake.second))));
  }
}

// Hard edges, so that large levels and long runs occur.
Canvas DiscAt(double x) {
  Canvas picture(64, 32);
  picture.Cover(kBlack).Circle(x, 12, 9).Fill(kWhite).Rect(48, 16, 16, 16).Fill(Rgb(0xFF0000));
  return picture;
}

TEST(MkdataMovie, KeyAndDeltaFramesDecodeToTheirPictures) {
  MovieWriter writer(40, {Signal(100), Signal(100)});
  const double places[] = {10, 13, 13, 30};
  for (const double x : places) writer.AddFrame(DiscAt(x));
  const Bytes movie = writer.Finish();

  std::vector<size_t> sizes;
  Bytes reference;
  for (size_t at = 0; at < movie.size();) {
    uint32_t size;
    std::memcpy(&size, &movie[at + 4], sizeof size);
    const std::optional<PVLFRAME> frame =
        PVL_ReadFrame({&movie[std::exchange(at, at + size)], size});
    if (!frame) continue;
    Bytes picture(frame->picture_bytes());
    ASSERT_TRUE(PVL_DecodeFrame(*frame, reference, picture));
    reference = picture;

    const Canvas source = DiscAt(places[sizes.size()]);
    const auto* const pairs = reinterpret_cast<const PVLPAIR*>(picture.data());
    for (int pixel = 0; pixel < 64 * 16; pixel += 2)
      ASSERT_NEAR(pairs[pixel / 2].left, (source.pixels()[pixel] & 0xFF) / 2, 4) << pixel;
    const PVLPAIR red = pairs[64 * 32 / 2 - 1];
    EXPECT_THAT((std::array{red.right, red.cb, red.cr}), testing::ElementsAre(38, 42, 127));
    sizes.push_back(size);
  }
  ASSERT_EQ(sizes.size(), std::size(places));
  EXPECT_LT(sizes[2], 40u) << "a picture that has not changed is all copies";
}

}  // namespace
}  // namespace mkdata
