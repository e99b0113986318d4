// The overlay's pictures: the product's and the maker's logos, the captions' head and body bars,
// the marks of calls and hints, the versus mark and the two teams' small crests, and the
// primitives that draw them in either draw mode or measure them.
#pragma once

#include <cstdint>

struct DTEX_Texture;
struct SHAPE;
struct SHAPEFILE;

// The side of the texture that a picture is drawn from on the frame's quads.
constexpr int kOverlayGraphicSide = 128;

struct OverlayGraphic {
  int32_t height, width;
  SHAPE* shape;           // null while it is not loaded
  DTEX_Texture* texture;  // in draw mode 0: the picture at the top left of a "tovl" texture
  uint32_t generation;    // of the textures that it was made in
};

struct OVERLAYGRAPHICS {
  SHAPEFILE *productfile, *makerfile, *headerfile, *exclaimfile, *bodyfile, *questionfile,
      *versusfile;
  void *homelogofile, *awaylogofile;  // unpacked from the archive of small crests
  OverlayGraphic product, maker, header, exclaim, body, question, versus, home, away;
};

inline OVERLAYGRAPHICS OVERLAYGRAPHICSDATA;

// The logo codes of OVERLAY_DrawLogo.
enum OverlayLogo : int {
  kOverlayProductLogo = -7,
  kOverlayMakerLogo = -6,  // and -5
  kOverlayAwayLogo = -4,   // and -3
  kOverlayHomeLogo = -2,   // and -1
};

// Loads them for a match; a missing picture or crest is left undrawn. The question mark and the
// versus mark are one-on-one's; the crests are not loaded for one-on-one, practice or the
// shoot-out.
void OVERLAY_LoadGraphics();
void OVERLAY_FreeGraphics();
// Takes a picture for drawing; in draw mode 0 it also becomes a texture of its own. Game thread,
// under FELOCK while a match is drawn.
void OVERLAY_MakeGraphic(SHAPE* shape, OverlayGraphic* graphic);

// By its hotspot, or measured as the box that it covers.
void OVERLAY_DrawGraphic(const OverlayGraphic& graphic, int x, int y);
// The same at a place between pixels, moved up by half its height on request.
void OVERLAY_DrawGraphicAt(const OverlayGraphic& graphic, float x, float y, bool raised);
void OVERLAY_DrawLogo(int code, int x, int y);
// The logo's width, 0 for one that is not there.
int OVERLAY_LogoWidth(int code);
// A caption's head, `width` wide: the bar's picture, stretched by repeating its title part.
void OVERLAY_DrawHeaderBar(int x, int y, int width);
// The frame's strip under a caption's title, shaded down through three bands.
void OVERLAY_DrawHeaderStrip(int left, int top, int right, int bottom);
int OVERLAY_HeaderBarHeight();
// A light row from left to right, `height` high, on which body text is written.
void OVERLAY_DrawBodyBar(int left, int right, int y, int height);
// The frame's body bar: light bands shaded down, split at a third and two thirds, and a dark foot.
void OVERLAY_DrawBodyGradient(int left, int right, int y, int height);
