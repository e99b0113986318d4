// The sound library, as the movie players below it see it.
#pragma once

#include "vaun/video/movie_stream.h"

extern const VIDEOSOUND kMovieSound;
