// The match ball and what goes with it: the ball by level of detail, its seams and highlight, its
// pictures ("polyball.fsh", the shoot-out's money ball "monyball.fsh"), the net that hangs from
// each ring ("hoop.bin") with its seven animations, and their shapes in "common.fsh".
#pragma once

#include <vector>

#include "mkdata/formats/archive.h"
#include "mkdata/formats/shape_file.h"

namespace mkdata {

std::vector<ArchiveEntry> BallFiles();
// The ball's shadow and the nets' cord, into the shared shapes.
void AddBallShapes(ShapeFile& common);

}  // namespace mkdata
