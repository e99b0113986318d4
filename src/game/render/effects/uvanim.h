// Pieces whose texture coordinates step through a strip of frames, back and forth: the media
// people behind the baseline, and the crowd when it is not animated cell by cell. Game thread.
#pragma once

#include <cstdint>

struct MODELPIECE;

constexpr int MAX_UVANIM_MODELS = 128;

// How the pieces registered next animate.
struct UVANIMPARAMS {
  int frames;            // in the strip
  bool randomdirection;  // each unit starts forwards or backwards by lot, else forwards
  int speed;             // a frame lasts (speed x 0.1 - 0.2) x 7 + 7 ticks
  int startdelay;        // each unit waits up to a tenth of this many frames' ticks at first
  float stepu, stepv;    // from one frame to the next
  bool backup;           // offset from the piece's own coordinates, not set outright
};

// Which pieces of a chain register: all of the filter's conditions hold.
struct UVANIMFILTER {
  char kind;              // the class character, or 0 for any
  int offset;             // where `name` is compared in the piece's name
  uint32_t pieceflags;    // that must all be set
  uint32_t partflags;     // that the first part must all have
  const char* name;       // null or empty for any
  const char* firstpart;  // the first part's tag, or null for any
};

void UVANIM_SetParams(const UVANIMPARAMS& params);
// Null takes every piece.
void UVANIM_SetFilter(const UVANIMFILTER* filter);
// Registers the chain's pieces that pass the filter; nothing on the playground.
void UVANIM_RegisterChain(MODELPIECE* chain);

// Once a match tick: moves the frames on. Once a drawn frame: writes the coordinates.
void UVANIM_Update();
void UVANIM_Apply();

// Forgets every piece, before their models go.
void UVANIM_Free();

int UVANIM_Count();
// The frame that a unit of a registered piece shows; -1 for none.
int UVANIM_Frame(int model, int unit);
