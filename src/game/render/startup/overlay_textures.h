// What the start-up of a match makes for the overlay and the players' edge arrows: the two "tovl"
// textures, twelve "bovl" ones (one for each slot of the overlay) where a texture may not change
// within a frame, and the atlas of the arrows. Game thread, under FELOCK.
#pragma once

struct DTEX_Texture;
struct SHAPEFILE;

constexpr int kOverlayTiles = 2;
constexpr int kOverlaySlotTextures = 12;

struct OVERLAYTEXTURES {
  DTEX_Texture* tiles[kOverlayTiles];
  DTEX_Texture* slots[kOverlaySlotTextures];  // all null where a texture may change in a frame
  DTEX_Texture* arrows;  // "arrw": down, left and up in three quarters of 32 x 32
};

// Made by the match's start-up, and forgotten with the textures at its stop.
const OVERLAYTEXTURES& RENDINIT_OverlayTextures();
void RENDINIT_MakeOverlayTextures(const SHAPEFILE* common);
void RENDINIT_ForgetOverlayTextures();

// How the overlay is drawn with this driver and screen, chosen at each start of the renderer: 1
// into windows with the software fonts, 0 as textured quads with the 3D fonts. The overlay takes it
// at its own start.
int RENDER_OverlayDrawMode();
void RENDINIT_ChooseOverlayDrawMode();
