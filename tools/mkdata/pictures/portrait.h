// A player's head and shoulders, drawn from his looks.
#pragma once

#include "mkdata/draw/canvas.h"
#include "mkdata/league/players.h"

namespace mkdata {

constexpr int kPortraitSide = 140;

// In the team's jersey, on nothing.
Canvas Portrait(const Player& player, const Team& team);
// Stands in for a player without a picture.
Canvas Silhouette();

}  // namespace mkdata
