// The clipper: passes on what is inside the view, drops what is outside, and cuts the rest.
// Vertices are of the format chosen by GEOM_setvertexformat. One thread at a time.
#pragma once

#include <cstdint>

#include "braxd/driver.h"

namespace clip {

// An outcode has a bit for each plane of the view that a vertex is beyond.
enum Outcode : uint8_t {
  kNear = 0x01,
  kFar = 0x02,
  kTop = 0x04,
  kBottom = 0x08,
  kLeft = 0x10,
  kRight = 0x20,
};

// How a vertex made on an edge gets its colour.
enum Mode : int {
  kFlat = 0,      // that of the edge's first end
  kGrey = 2,      // an opaque grey, interpolated between the blue bytes
  kColour = 3,    // all four bytes interpolated
  kAlpha = 4,     // alpha interpolated, the rest as kFlat
  kNearOnly = 5,  // as kFlat, and only the near plane cuts
  kGreyAlpha = 6,
};

enum Flags : uint32_t {
  kDepthFromRhw = 0x1,  // z of a cut polygon is worked out again, not interpolated
  kAffine = 0x10000,    // texture coordinates are interpolated on the screen
};

}  // namespace clip

// Sets the clip volume; CAMERA_set calls it.
void CLIP_setviewport(float x, float y, float width, float height, float nearrhw, float farrhw);

// Returns the mask of the outcode bits that make a primitive need cutting.
int CLIP_setmode(int mode);
void CLIP_setflags(uint32_t flags);

// Each returns the code, and stores it too unless `code` is null.
uint8_t CLIP_outcode(const BRAXELVERTEX* vertex, uint8_t* code = nullptr);
uint8_t CLIP_outcodez(const BRAXELVERTEX* vertex, uint8_t* code = nullptr);  // near is z < 0
uint8_t CLIP_outcodexy(const BRAXELVERTEX* vertex, uint8_t* code = nullptr);
uint8_t CLIP_outcodenear(const BRAXELVERTEX* vertex, uint8_t* code = nullptr);

// Single primitives. Codes that are supplied must be the vertices' own: wrong ones are fatal.
void CLIP_drawtriangleverts(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c);
void CLIP_drawtrianglecodes(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c,
                            uint8_t codea, uint8_t codeb, uint8_t codec);
void CLIP_drawquadptrs(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c,
                       const BRAXELVERTEX* d);
void CLIP_drawquad(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c,
                   const BRAXELVERTEX* d, uint8_t codea, uint8_t codeb, uint8_t codec,
                   uint8_t coded);
void CLIP_drawline(const BRAXELVERTEX* a, const BRAXELVERTEX* b, uint8_t codea, uint8_t codeb);

// `count` primitives, with the codes that GEOM_draw made for the vertices. The lists keep their
// order; the batches gather uncut triangles into meshes, which may be drawn after later cut ones.
using CLIPLISTFN = void(int count, const BRAXELVERTEX* vertices, const int* indices,
                        const uint8_t* codes);
CLIPLISTFN CLIP_drawtrianglelist;
CLIPLISTFN CLIP_drawtrianglestrip;
CLIPLISTFN CLIP_drawtribatch;
CLIPLISTFN CLIP_drawquadlist;
CLIPLISTFN CLIP_drawquadbatch;
CLIPLISTFN CLIP_drawlinelist;  // always of format 0

// Cuts a triangle or a quad against the planes in `orcodes` and draws it: 0, or -1 when nothing
// is left.
int CLIP_polygon(const BRAXELVERTEX* const* vertices, const uint8_t* codes, uint8_t orcodes,
                 int count);

// Cuts without drawing: 3 when something is left, else 0.
int CLIP_testpolygon(const BRAXELVERTEX* const* vertices, const uint8_t* codes, uint8_t orcodes,
                     int count);

// For vertices of format 0. Bit 0: some part of a quad is in view. Bit 1: one of those is cut.
int CLIP_testquadlist(int count, const BRAXELVERTEX* vertices, const int* indices,
                      const uint8_t* codes);
