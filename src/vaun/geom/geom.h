// The geometry pipeline: turns arrays of points into screen vertices, and hands primitives to the
// driver. There is one pipeline, used by one thread at a time.
#pragma once

#include <cstdint>

#include "braxd/driver.h"
#include "vaun/geom/vector.h"

namespace geom {

// The work that GEOM_draw is asked for.
enum Flags : uint32_t {
  kIndexed = 0x1,    // only the vertices of the index list, each at its own place
  kRotate = 0x2,     // by the rotation matrix
  kTranslate = 0x4,  // after the rotation
  kProject = 0x8,    // write x, y, z and rhw of a screen vertex, instead of a VECTOR3
  kKeepView = 0x10,  // with kProject: write the eye-space points to the view array too
  kOutcodes = 0x10000,
  kReplicate = 0x20000,      // copy each position, and with kOutcodes its code; not with kIndexed
  kPlainFloat = 0x10000000,  // accepted; every processor runs the same loops

  kToScreen = kRotate | kTranslate | kProject,
};

}  // namespace geom

// Each setter returns the value that it replaces. What is pointed at is read at every draw.
const MATRIX3* GEOM_setrotation(const MATRIX3* matrix);
const VECTOR3* GEOM_settranslation(const VECTOR3* translation);
uint8_t* GEOM_setoutcodes(uint8_t* codes);
int GEOM_setinstride(int bytes);  // 0 means 12
int GEOM_setstride(int bytes);    // of the output; 0 means 32
const int* GEOM_setrepcounts(const int* counts);
void* GEOM_setrepdest(void* vertices);
uint8_t* GEOM_setrepoutcodes(uint8_t* codes);
const int* GEOM_setindexlist(const int* indices);
VECTOR3* GEOM_setviewarray(VECTOR3* points);

// Whether the clipper is given BRAXELVERTEX (0) or BRAXELVERTEX2 (1); other values change nothing.
void GEOM_setvertexformat(int format);

// The AND and the OR of the outcodes of the last draw that made any.
extern uint8_t GEOM_andcodes;
extern uint8_t GEOM_orcodes;

// Transforms `count` points, leaving the colours and texture coordinates of the output alone.
// Flags whose arrays are not set are dropped; returns those that were used, or 0 with nothing to
// do.
uint32_t GEOM_draw(uint32_t flags, int count, const void* input, void* output);

// Runs of points, for a model whose primitives each lie within one run of `run` points (a multiple
// of four; the last run may be shorter). GEOM_boundruns writes the eight corners of each run's box
// to `boxes`, eight for each run.
void GEOM_boundruns(int count, const VECTOR3* points, int run, VECTOR3* boxes);

// As GEOM_draw(kToScreen | kOutcodes, ...), but for a run whose box lies wholly beyond one plane of
// the view: its points take the codes that the corners of its box share, which drop every
// primitive within the run, and their vertices are left as they were. GEOM_andcodes and
// GEOM_orcodes are those of the codes written. Without an outcode array it is GEOM_draw.
void GEOM_drawruns(int count, const VECTOR3* points, void* output, int run, const VECTOR3* boxes);

// Draws with a matrix, translation and output stride of their own; the settings are put back.
void GEOM_transformpoints(int count, const void* input, const MATRIX3* matrix, VECTOR3* output);
void GEOM_drawpositionsex(int count, const void* input, const MATRIX3* matrix,
                          const VECTOR3* translation, void* output, int stride);

// Projects one eye-space point; any of the results may be null.
void GEOM_projectpoint(const VECTOR3& point, float* x, float* y, float* z, float* rhw,
                       uint8_t* outcode);

// Projects eye-space points as GEOM_projectpoint does each, to the same values; x may be null.
void GEOM_projectpoints(int count, const VECTOR3* points, float* x, float* y);

// The eye-space direction through a point of the screen, with a z of 1.
void GEOM_unproject(float x, float y, VECTOR3* direction);

namespace geom {
enum Visibility : int { kOutside = 0, kInside = 1, kCrossing = 3 };
}

// Tests against the view, with the current matrix and translation; each gives a Visibility.
// GEOM_classifypoints answers kOutside only when all the points are beyond the same plane.
int GEOM_classifypoints(int count, const VECTOR3* points);
int GEOM_boxvisible(int count, const VECTOR3* points, int quadcount, const int* quads);
int GEOM_spherevisible(const VECTOR3& centre, float radius);

// A hook that is set takes the place of the driver's entry of the same name.
struct GEOMHOOKS {
  decltype(BRAXELTABLE::drawquad) drawquad;
  decltype(BRAXELTABLE::drawquadmesh) drawquadmesh;
  decltype(BRAXELTABLE::drawtri) drawtri;
  decltype(BRAXELTABLE::drawtrimesh) drawtrimesh;
  decltype(BRAXELTABLE::drawline) drawline;
};
void GEOM_setdrawhooks(const GEOMHOOKS& hooks);

// Submit primitives as they are, without clipping.
void GEOM_drawtri(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c);
void GEOM_drawtrimesh(int count, const BRAXELVERTEX* vertices, const int* indices);
void GEOM_drawquad(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c,
                   const BRAXELVERTEX* d);
void GEOM_drawquadmesh(int count, const BRAXELVERTEX* vertices, const int* indices);
void GEOM_drawline(const BRAXELVERTEX* a, const BRAXELVERTEX* b);
