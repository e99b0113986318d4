// The pictures that the players' textures are painted from, by data/players/looks.txt: the
// templates, the skin of the arms, legs and collars, the mouth, the name fonts, every team's home
// and away uniform with the generic "xx" pair, and the faces.
#pragma once

#include <vector>

#include "mkdata/formats/archive.h"
#include "mkdata/formats/shape_file.h"

namespace mkdata {

// The software driver's picture of the players in the floor, "reflect.fsh", one for every player:
// a column for the clothes, then one for each of the six skins; its rows run from the floor at the
// top to the crown of a standing player at the bottom, and fade out well below the waist.
namespace floorimage {
constexpr int kSide = 64;
constexpr int kColumns = 8;
constexpr int kClothes = 0;
constexpr int kFirstSkin = 1;
constexpr double kCrown = 416;  // in the renderer's units above the floor
}  // namespace floorimage

// For the common archive: "pltemp*.fsh", "plbuild.fsh", "armslegs.fsh", "mout.fsh" and the four
// name fonts, and "reflect.fsh".
std::vector<ArchiveEntry> PlayerLookFiles();
// The players' indicators "ind1" to "ind4", for the common shape file "common.fsh".
void AddPlayerMarkShapes(ShapeFile& common);
// For the team archive: "%shom.fsh" and "%sawy.fsh" for each team, and "xxhom.fsh", "xxawy.fsh".
std::vector<ArchiveEntry> UniformFiles();
// For the player archive: the default face "0defface.fsh" and the face files of the players who
// wear their own clothes (the referee).
std::vector<ArchiveEntry> FaceFiles();

}  // namespace mkdata
