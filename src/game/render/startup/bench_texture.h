// The bench picture of the arena's stands, which shows the kit of both sides: the home side's
// jersey and shorts over its top half, the away side's below. Game thread, at the arena's set-up
// for a match.
#pragma once

struct DTEX_Texture;
struct SHAPEFILE;

// One side's share of the picture.
struct BENCHSIDE {
  const SHAPEFILE* uniform;  // its "jers" and "shor"; may be null
  const SHAPEFILE* logo;     // its "logo"; may be null
  bool crested;              // generic or "Y" kit: the logo, then the shading, go over it
};

// Stretches the texture's own picture to 256 x 256, paints the two sides (home first) and the
// shading of `shading` ("shas" over the shorts, "shaj" over the jersey) into it, and writes it
// back at the texture's size, with its three mip levels from texture detail 2 on.
void RENDINIT_PaintBench(DTEX_Texture* texture, const BENCHSIDE (&sides)[2],
                         const SHAPEFILE* shading);

// The stands' part texture "oben", when the arena has one, painted with the kit of the match's
// two sides and the crests of "Y" sides from the team archive; the shading comes from the player
// build file.
void RENDINIT_BuildBenchTexture();
