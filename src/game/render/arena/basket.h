// The two baskets: one model drawn at both ends, split into the scene tree's slots by the names of
// its pieces, each end with a matrix of its own every frame. Game thread.
#pragma once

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

// At the renderer's start: splits the loaded basket model into the slots.
void BASKET_Split();

// Once a frame before the scene is ordered: the matrices of both ends and the depth keys of their
// pieces.
void BASKET_UpdateMatrices();

// Draws one slot of one end (0 at +z, 1 at -z). Pass 0 is the normal draw, 1 the floor's
// reflection.
void BASKET_DrawPiece(int end, int slot, int pass);
