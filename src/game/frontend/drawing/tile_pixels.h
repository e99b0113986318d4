// What the shape cache takes from a shape. Under FELOCK.
#pragma once

struct FETEXSLOT;

// Copies a piece's part of its shape into its cells.
void FETEX_UploadPiece(const FETEXSLOT& piece);

// Gives a gradient the colours near the two ends of its shape's middle row.
void FETEX_SampleColours(FETEXSLOT* piece);
