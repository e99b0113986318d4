// The graphics details.
#pragma once

#include <cstddef>
#include <cstdint>

// The fields are named for their keys in the settings file. A byte without a comment is a switch.
struct DETAILPRESET {
  uint8_t reflections;  // 0 to 2
  uint8_t shadows;      // 0 to 3
  uint8_t antialias;
  uint8_t BB_stands;
  uint8_t star_ids;   // 0 none, 1 position, 2 name, 3 number, 4 position and number, 5 user
  uint8_t iddisplay;  // 0 the active player, 1 his team, 2 everybody
  uint8_t movingbg;   // an option, not part of a preset; also lets the 3D player change
  uint8_t polycount;  // 0 to 2
  uint8_t reflight;
  uint8_t refboard;  // 0 to 2
  uint8_t refother;  // 0 to 2
  uint8_t reserved11[2];
  uint8_t crowddetail;  // 0 to 2
  uint8_t crowdanim;
  uint8_t boardanim;
  uint8_t glassreflect;
  uint8_t rooflights;  // 0 to 2
  uint8_t reserved18;
  uint8_t fatigueind;
  uint8_t textures4444;  // these three from the card probe
  uint8_t blending;
  uint8_t additiveblending;
  uint8_t rtplayerlighting;
  uint8_t texturedkey;
  uint8_t hardware;       // from the renderer
  uint8_t textureupdate;  // these three from the display's start: textures may change in a frame,
  uint8_t rawblend;       // the raw blend states stand in for the alpha mode,
  uint8_t format565;      // and the screen's pixels are 5-6-5
  uint8_t smallscoreovl;
  uint8_t dither;
  uint8_t jumbotron;
  uint8_t playerbench;
  uint8_t reserved33[7];

  // The display fields.
  double gamma;  // 1.0 is neutral
  double mipmapbias;
  uint8_t resolution;     // of the software rasteriser; 2 is the full height
  uint8_t displaymode;    // in the driver's list
  uint8_t texturedetail;  // 0 to 4
  uint8_t triplebuffer;
  uint8_t trilinear;
  uint8_t vsync;
  uint8_t reserved62[2];
};

static_assert(sizeof(DETAILPRESET) == 64 && offsetof(DETAILPRESET, rtplayerlighting) == 23);
static_assert(offsetof(DETAILPRESET, playerbench) == 32 && offsetof(DETAILPRESET, vsync) == 61);

// The details in effect, with what is known of the card.
inline DETAILPRESET DETAILSVARS;
