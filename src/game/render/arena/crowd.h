// The people in the stands, who react to the game: the quads of the crowd pieces show people from
// a sheet of cells. Flat, the seat parts show one of three whole sheets by the crowd's mood and
// the strips step through their frames; animated (on a card), every cell holds a person of its
// own who moves a frame on every fourth match tick and rises and sits by thresholds of their own.
// Game thread.
#pragma once

#include <cstdint>

#include "vaun/geom/vector.h"

struct MODELPIECE;
struct MODELPART;
struct MODELSUBENTRY;

// Filled at the crowd's start, empty outside it: once a drawn frame, once a match tick, the
// excitement (0-127) that the crowd follows, and whether the cells must be drawn again.
struct CRDANIMHOOKS {
  void (*update)();
  void (*tick)();
  int (*excitement)(int value);
  bool refresh;
};
extern CRDANIMHOOKS CRDANIM_Hooks;

constexpr int MAX_FLAT_CROWD_MODELS = 32;
constexpr int kCrowdCells = 32;   // a sheet's: 8 across, 4 down
constexpr int kCrowdPeople = 16;  // on the seats; the floor's are numbered 16 up
constexpr int kCrowdFrames = 15;  // of a state's loop
constexpr int kCrowdStates = 3;   // seated, clapping, on their feet

// The crowd of the arena whose name is given, for a match; nothing without stands, on the
// playground or outside a match.
void CRDANIM_Init(const char* arena);
void CRDANIM_Shutdown();

// Shows the stands' textured or plain steps by the crowd detail; once a frame.
void CRDANIM_UpdatePieces();

// Loads person `person`'s 45 frames from a file of the crowd archive over the background of the
// seats (set 0) or the floor (set 1). A file without them ends the program.
void CRDANIM_LoadAnims(int person, int set, const char* file);

// How full the arena is, 55-100, from the two sides' records; and the cells filled to it.
int CRDANIM_Attendance();
void CRDANIM_FillCells(int attendance);
// A person for a cell of the row that starts at `row` (8 cells), whom the row does not hold yet:
// each of the 16 is given out once before any is given out twice.
int CRDANIM_PickPerson(const int* row_persons);

// What a cell holds; for tests and the pictures.
struct CROWDCELL {
  int person;  // -1 empty
  int frame;
  int direction;
  int state;
  int low, high;  // the excitement at which the cell stands up or sits down
  uint32_t changed;
};
const CROWDCELL& CRDANIM_Cell(int set, int cell);
// The flat crowd's state: -1 before the first update, else 0-2.
int CRDANIM_FlatState();

// The crowd pieces' quads in order: the top edge of each person first, sorted top rows down (or
// from the far floor in); and the people scattered over the cells.
void CRDANIM_PreparePiece(MODELPIECE* piece);
void CRDANIM_ScatterCells();
// Fades each person's card by how squarely the eye sees it: seen edge-on, from above or along its
// row, a card would show as a streak of its picture, and is left out instead. Once a frame.
void CRDANIM_FadeEdgeOn(const VECTOR3& eye);

// Sorts a part's quads first..last, the highest or the farthest first, keeping its groups naming
// the same quads; or one group's entries by the height of their quads. Positions are those of the
// quad index list, four a quad.
void CRDANIM_SortQuadsByHeight(MODELPART* part, MODELPIECE* piece, int first, int last);
void CRDANIM_SortQuadsByDepth(MODELPART* part, MODELPIECE* piece, int first, int last);
void CRDANIM_SortGroupByHeight(MODELSUBENTRY* group, MODELPART* part, MODELPIECE* piece, int first,
                               int last);
void CRDANIM_SwapGroupRefs(MODELPART* part, int a, int b);
