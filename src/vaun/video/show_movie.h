// Plays a movie over the whole screen, in step with its sound.
#pragma once

#include "vaun/video/movie_screen.h"

struct MovieStatistics {
  int shown = 0;
  int skipped = 0;   // decoded, but overtaken before they were shown
  int lateness = 0;  // milliseconds, summed over the frames shown
  int dropped = 0;   // not even decoded
  int dropped_extra = 0;
};

// Returns when the movie ends or `aborted`, which may be null, answers true. It runs the timed
// tasks meanwhile. `noextra` leaves out the frames that no other refers to.
MovieStatistics showpvl(const char* path, bool noextra, const MovieOutput& output,
                        bool (*aborted)());
