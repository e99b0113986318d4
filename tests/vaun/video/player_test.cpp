#include <gmock/gmock.h>

#include "platform/clock.h"
#include "platform/rect.h"
#include "support/driver_test.h"
#include "support/grey_movie.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/video/movie_clock.h"
#include "vaun/video/movie_stream.h"
#include "vaun/video/pvl_output.h"
#include "vaun/video/show_movie.h"
#include "vaun/video/video.h"

namespace {

using testing::ElementsAre;

constexpr int kStreamSize = 64 * 1024;

int Brightness(uint16_t pixel) { return pixel >> 11; }

// A sound library that the test moves along by hand.
VIDEOSOUND::Progress g_progress;
int g_open_channels;
constexpr VIDEOSOUND kHandMadeSound = {
    .buffersize = [] { return 16; },
    .create = [](STREAMTAP*, void*, int) { return g_open_channels++; },
    .start = [](int, uint32_t) { return 7; },
    .progress = [](int) { return g_progress; },
    .stop = [](int) {},
    .destroy = [](int) { --g_open_channels; },
};

class TexturePlayer : public TimedRuntimeTest {
 protected:
  TexturePlayer() {
    FILESYS_init(0, 0, 0);
    platform::SetClockSpeed(0);
  }

  ~TexturePlayer() override {
    platform::SetClockSpeed(1);
    VIDEO_destroy(video);
    VIDEO_setsound(nullptr);
    FILESYS_shutdown();
  }

  void Start(const GreyMovie& movie) {
    WriteScratchFile("a.pvl", movie.bytes);
    video = VIDEO_create(32, 32, 16, kStreamSize, 0);
    VIDEO_spoolfile(video, "a.pvl");
    ASSERT_TRUE(Eventually([&] { return VIDEO_state(video) == kVideoReady; }));
    VIDEO_startplayback(video);
  }

  // Of the new picture, or -1 when there is none.
  int Update() {
    const WINDOW* window = VIDEO_updateframe(video);
    return window ? Brightness(*reinterpret_cast<const uint16_t*>(window->pixels)) : -1;
  }

  VIDEO* video = nullptr;
};

TEST_F(TexturePlayer, FollowsTheClockWithoutSound) {
  Start(GreyMovie(32, 16, 100).Sound().Key(0).Key(20).Key(40).Key(127));
  EXPECT_EQ(Update(), 0);
  platform::StepClock(99);
  EXPECT_EQ(Update(), -1);
  platform::StepClock(201);
  EXPECT_EQ(VIDEO_state(video), kVideoPlaying);
  EXPECT_EQ(Update(), 31);
  EXPECT_EQ(VIDEO_state(video), kVideoIdle);

  int width, height;
  VIDEO_framesize(video, &width, &height);
  EXPECT_EQ(std::pair(width, height), std::pair(32, 16));
}

TEST_F(TexturePlayer, FollowsTheSoundAndKeepsExtraFramesOutOfTheReference) {
  VIDEO_setsound(&kHandMadeSound);
  g_progress = {};
  Start(GreyMovie(16, 16, 100).Sound().Key(127).Extra(0).Repeat());
  EXPECT_EQ(Update(), 31);
  platform::StepClock(1000);
  EXPECT_EQ(Update(), -1);
  g_progress.milliseconds = 100;
  EXPECT_EQ(Update(), 0);
  g_progress.milliseconds = 200;
  EXPECT_EQ(Update(), 31);

  EXPECT_EQ(VIDEO_state(video), kVideoPlaying);
  g_progress.finished = true;
  EXPECT_EQ(VIDEO_state(video), kVideoIdle);
}

TEST_F(TexturePlayer, EndsBeforeAFrameThatLastsTooLong) {
  Start(GreyMovie(32, 16, 100).Key(0).Lasting(45'000).Key(20).Lasting(100).Key(127));
  EXPECT_EQ(Update(), 0);
  platform::StepClock(100);
  EXPECT_EQ(Update(), -1);
  EXPECT_EQ(VIDEO_state(video), kVideoIdle);
  EXPECT_THAT(errors.Take(), testing::IsEmpty());
}

TEST_F(TexturePlayer, ReportsMisuseAndPicturesThatDoNotFit) {
  Start(GreyMovie(48, 32, 100).Key(127));
  EXPECT_EQ(Update(), -1);
  VIDEO_startplayback(video);
  VIDEO_spoolfile(video, "a.pvl");
  VIDEO_abortplayback(video);
  VIDEO_startplayback(video);
  VIDEO_state(nullptr);
  EXPECT_THAT(errors.Take(), ElementsAre("VIDEO - image size too large (48 x 32)\n",
                                         "VIDEO_startplayback - video is already playing\n",
                                         "VIDEO_spoolfile - video must be idle\n",
                                         "VIDEO_startplayback - no video file spooled\n",
                                         "VIDEO_state - invalid handle\n"));
}

TEST(MovieClock, IgnoresJitterAndClosesALastingGap) {
  MovieClock steady(0xFFFFFF00), behind(0xFFFFFF00);
  uint32_t clock = 0xFFFFFF00;
  for (int time = 100; time <= 5000; time += 100) {
    clock += 100;
    steady.FollowSound(clock, time + (time % 200 ? 20 : -20));
    behind.FollowSound(clock, time + 400);
  }
  EXPECT_EQ(steady.Time(clock), 5000);
  EXPECT_NEAR(behind.Time(clock), 5400, 34);
}

class FullScreenPlayer : public DriverTest {
 protected:
  FullScreenPlayer() {
    TIMER_init(120);
    FILESYS_init(0, 0, 0);
  }

  ~FullScreenPlayer() override {
    FILESYS_shutdown();
    TIMER_shutdown();
  }

  MovieStatistics Play(const GreyMovie& movie, MovieOutput output, bool (*aborted)() = nullptr) {
    WriteScratchFile("a.pvl", movie.bytes);
    return showpvl("a.pvl", false, output, aborted);
  }
};

TEST_P(FullScreenPlayer, CentresDoublesOrStretches) {
  const struct {
    MovieOutput output;
    POINT inside;
    POINT outside;
  } cases[] = {
      {{false, kPvlSameSize, true}, {256, 208}, {255, 208}},
      {{false, kPvlDoubleSmooth, true}, {250, 120}, {260, 120}},
      // Both sides are multiples of a tile's.
      {{true, kPvlSameSize, true}, {639, 479}, {-1, -1}},
      {{true, kPvlDoubleSmooth, true}, {639, 479}, {-1, -1}},
  };
  for (const auto& [output, inside, outside] : cases) {
    GRAPH_clearpages(0);
    Play(GreyMovie(128, 64, 10).Sound().Key(0).Key(127), output);
    const platform::Frame frame = platform::ShownFrame();
    EXPECT_EQ(Brightness(frame.at(inside.x, inside.y)), 31) << inside.x;
    if (outside.x >= 0) {
      EXPECT_EQ(frame.at(outside.x, outside.y), 0) << outside.x;
    }
  }
}

TEST_P(FullScreenPlayer, PutsEveryTileInItsPlace) {
  for (const int size_mode : {kPvlSameSize, kPvlDoubleSmooth}) {
    Play(GreyMovie(160, 96, 10).Dots(), {true, size_mode, true});
    const platform::Frame frame = platform::ShownFrame();
    for (int row = 0; row < 6; ++row)
      for (int column = 0; column < 10; ++column)
        EXPECT_EQ(Brightness(frame.at(column * 64 + 32, row * 80 + 40)), row & column & 1 ? 31 : 0);
  }
}

TEST_P(FullScreenPlayer, DropsUpToAKeyFrameWhenLateAndStopsWhenAsked) {
  GreyMovie movie(16, 16, 1);
  for (int i = 0; i < 20; ++i) i ? movie.Repeat() : movie.Key(0);
  movie.Key(127).Extra(0);
  const MovieStatistics late = Play(movie, {false, kPvlSameSize, true});
  EXPECT_EQ(late.dropped, 14);  // six were decoded before the clock started
  EXPECT_EQ(late.dropped_extra, 1);
  EXPECT_EQ(late.shown + late.skipped, 7);
  EXPECT_EQ(Brightness(platform::ShownFrame().at(320, 240)), 31);

  EXPECT_EQ(Play(GreyMovie(16, 16, 1000).Key(0).Key(0), {}, [] { return true; }).shown, 0);

  Play(GreyMovie(16, 16, 1).Sound(), {});
  EXPECT_FALSE(initrender(0, 0, 16, 16, kMostMovieBuffers + 1, {}));
  EXPECT_THAT(errors.Take(), ElementsAre("showpvl - no PVL chunks found\n",
                                         "initrender - too many frame buffers specified\n"));
}

TEST_P(FullScreenPlayer, EndsBeforeAFrameThatLastsTooLong) {
  EXPECT_EQ(Play(GreyMovie(16, 16, 45'000).Key(0).Key(127), {}).shown, 0);
  const MovieStatistics cut =
      Play(GreyMovie(16, 16, 10).Key(127).Lasting(45'000).Key(0).Lasting(10).Key(0), {});
  EXPECT_EQ(cut.shown + cut.skipped, 1);
  EXPECT_EQ(Brightness(platform::ShownFrame().at(320, 240)), 31);
  EXPECT_THAT(errors.Take(), testing::IsEmpty());
}

RUN_WITH_EACH_DRIVER(FullScreenPlayer);

}  // namespace
