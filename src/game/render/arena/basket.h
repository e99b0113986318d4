// The two baskets: one model drawn at both ends, split into the scene tree's slots by the names of
// its pieces, each end with a matrix of its own every frame. Game thread.
#pragma once

#include <cstdint>
#include <span>

#include "vaun/geom/vector.h"

struct MODELPIECE;

// The named pieces of an end, in the order of the basket slots.
enum BasketSlot : int {
  kBasketGlass,
  kBasketPole,       // "abnafbar"
  kBasketBase,       // "aanafbar": the padded base
  kBasketArm,        // "acnafbar"
  kBasketFrame,      // "ddnarbar"
  kBasketRing,       // the net ring
  kBasketSlotsAnEnd  // six; the scene tree's slots 6-11 are the other end's
};

// The outdoor court's baskets are pieces of their own at each end: the board with its ring, the
// strut out to it and the pole. Slots 0-2 are the end at +z, 3-5 the end at -z.
enum OutdoorSlot : int { kOutdoorBoard, kOutdoorStrut, kOutdoorPole, kOutdoorSlotsAnEnd };
// The slots of an end on the court of the match: three outdoors, else six.
int BASKET_SlotsAnEnd();

// At the renderer's start: splits the loaded basket model into the slots.
void BASKET_Split();

// Once a frame before the scene is ordered: the matrices of both ends and the depth keys of their
// pieces.
void BASKET_UpdateMatrices();

// The shot clocks: the basket's part tagged "shot" in the chain from `chain` takes a texture of
// its own, painted again whenever the seconds that it shows change, once a frame.
constexpr int kShotClockBlank = -2;
void BASKET_SetupShotClock(MODELPIECE* chain);
void BASKET_FreeShotClock();
void BASKET_UpdateShotClock();
// Makes the next update paint the clock, as at a match's start.
void BASKET_RepaintShotClock();
// The seconds shown: the shot clock's, the shoot-out's game clock, or blank.
int BASKET_ShotClockValue();
// A pixel of the clock's picture as last painted, in 1-5-5-5; for the tests.
uint16_t BASKET_ShotClockPixel(int x, int y);

// Draws one slot of one end (0 at +z, 1 at -z). Pass 0 is the normal draw, 1 the floor's
// reflection, 2 only the glass's glint.
void BASKET_DrawPiece(int end, int slot, int pass);
// Draws one piece of an end of the outdoor court: seen through where it stands before a camera
// low behind that end.
void BASKET_DrawOutdoorPiece(int end, int slot);

// The glint of the glass: how bright the flash is (0 to 1) for a camera of that id seeing the
// board in that direction (a unit vector from the board to the eye); and the colours and the
// glare box of the glint piece for the current camera, from the glare part's own coordinates.
float BASKET_GlintFlash(const VECTOR3& toward_eye, int camera);
void BASKET_PrepareGlint(MODELPIECE& piece, int end, std::span<const float> base_u,
                         std::span<const float> base_v);
