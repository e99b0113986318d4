// The display mode that the game has asked for, which the driver may have met with another.
#pragma once

struct REQUESTEDMODE {
  int width = 640;
  int height = 480;
  int depth = 16;
};

inline REQUESTEDMODE g_requestedMode;
