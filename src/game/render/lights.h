// The table of lights that players, balls and the arena are lit from. Game thread.
#pragma once

#include <cstdint>

#include "braxd/driver.h"
#include "vaun/geom/vector.h"

constexpr int MAX_KOVLIGHTS = 16;

using COORD3 = VECTOR3;

enum KOVLIGHTTYPE : int32_t {
  KOVLIGHT_AMBIENT,
  KOVLIGHT_POINT,
  KOVLIGHT_DIRECTIONAL,
  KOVLIGHT_SPOTLIGHT,
  KOVLIGHT_POINTDIRECTIONAL,  // a point light with one direction for a whole object
  KOVLIGHT_OBJECTSPOTLIGHT,   // a spotlight of that kind
};

// As stored in a light file.
struct KOVLIGHT {
  int32_t type;
  COORD3 colour;  // red, green and blue, 0 to 255
  COORD3 position;
  COORD3 direction;  // from the lit surface towards the light
  COORD3 toobject;   // this, conescale and factor are worked out for each object
  float innercosine, outercosine;
  float conescale;
  float factor;
  int32_t active;
  float attenuation[3];  // constant, linear, quadratic
  int32_t spottexture;
};
static_assert(sizeof(KOVLIGHT) == 88);

extern KOVLIGHT KOVLIGHT_Table[MAX_KOVLIGHTS];
extern int KovNumLights;
extern float KovLightScale;

enum KOVLIGHTPARAMETER : int {
  KOVLP_TYPE,         // int
  KOVLP_COLOUR,       // three floats, 0 to 1
  KOVLP_COLOURRGB,    // int, 0xRRGGBB
  KOVLP_INTENSITY,    // float, 0 to 1: a grey
  KOVLP_POSITION,     // three floats
  KOVLP_DIRECTION,    // three floats
  KOVLP_INNERCONE,    // float, degrees
  KOVLP_OUTERCONE,    // float, degrees
  KOVLP_ACTIVESTATE,  // int
  KOVLP_CONST_ATTEN,  // float, as are the next two
  KOVLP_LINEAR_ATTEN,
  KOVLP_QUADRATIC_ATTEN,
  KOVLP_SPOTTEXTURE,  // int, 0 to 3
};

// The values are those that the parameter takes. Other parameters are ignored.
void KOVLIGHT_Set(int lightID, int parameter, const void* values);
void KOVLIGHT_Get(int lightID, int parameter, void* values);

void KOVLIGHT_Seti(int light, int parameter, int value);
void KOVLIGHT_Setf(int light, int parameter, float value);
void KOVLIGHT_Setv(int light, int parameter, float a, float b, float c);
int KOVLIGHT_Geti(int light, int parameter);
float KOVLIGHT_Getf(int light, int parameter);

// Every light becomes ambient, black and off.
void KOVLIGHT_Reset();

void KOVLIGHT_StepBrightness(bool up);
void KOVLIGHT_AimAt(int light, COORD3 point);

// The lights in the space of the object to be lit next.
struct OBJECTLIGHTS {
  KOVLIGHT lights[MAX_KOVLIGHTS];
  bool full;  // some light is coloured, or neither ambient nor directional
};
const OBJECTLIGHTS& KOVLIGHT_TransformToObject(const MATRIX3& matrix, const VECTOR3& translation);
// The lights as the last KOVLIGHT_TransformToObject left them.
const OBJECTLIGHTS& KOVLIGHT_WorkingLights();

// Colours the vertices of the object that the lights were transformed to, from its normals and
// positions (three floats each), keeping each vertex's alpha. The full lighting serves coloured
// lights, points and spots, the front end and the playground; else slot 0 is taken as the ambient
// and 1-4 as directions, and with `highlight` a face turned to the eye is a light grey.
void KOVLIGHT_LightVertices(int count, BRAXELVERTEX* vertices, const float* normals,
                            const float* positions, bool highlight);
// Always the full lighting, with the ambient and the rest each scaled: for the balls.
void KOVLIGHT_LightVerticesScaled(int count, BRAXELVERTEX* vertices, const float* normals,
                                  const float* positions, const float scales[2]);

// Points a light at an on-court player (0-9), or for a negative index at the first ball.
void KOVLIGHT_AimAtActor(int light, int index);

// The pools of light that the point and spot lights leave on the floor; once a match frame.
void KOVLIGHT_DrawPools();
// The three textures of the pools, from the arena's pictures; at the renderer's start.
void KOVLIGHT_BuildSpotTextures();
// The texture of a spot texture number 0-3; null for none.
struct DTEX_Texture;
DTEX_Texture* KOVLIGHT_SpotTexture(int number);

// Tools for tuning the lights: the table as source calls in the first free "lightsNN.txt", and
// the table saved to or loaded from "lightsN.bin", in the current folder. Under FELOCK.
void KOVLIGHT_DumpText();
void KOVLIGHT_SaveBin(int number);
void KOVLIGHT_LoadBinNumbered(int number);

// Copies lights `first` to `last` of a file in a virtual folder, or with "" the current one, to the
// slots from `destination` on. A file that is missing or too short changes nothing.
void KOVLIGHT_LoadRange(const char* name, const char* folder, int first, int last, int destination);
void KOVLIGHT_LoadFile(const char* name);
