// The fonts live in the runtime, since Controls.dll has a copy of them too.
#pragma once

#include "vaun/font/game_font.h"
