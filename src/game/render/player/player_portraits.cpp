#include "game/render/player/player_portraits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/base/network_game.h"
#include "game/base/text_table.h"
#include "game/render/lights.h"
#include "game/render/player/player_draw.h"
#include "game/render/player/player_figures.h"
#include "game/render/player/player_look_records.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_pose.h"
#include "game/render/player/player_texture.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/target.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/camera.h"
#include "game/state/game_setup.h"
#include "game/state/player.h"
#include "game/state/team.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/braxel.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/vector.h"
#include "vaun/texture/render_state.h"

using namespace plrportrait;

namespace {

constexpr uint32_t kStripColour = 0xFF080808;
constexpr uint32_t kNumberColour = 0xFFFFFFFF;
constexpr int kNumberFont = kFontGame2;
constexpr float kFieldOfView = 24;
// 16.16: a figure of 0.95 of a man of 6'6", whoever he is. The camera sees a strip of about 80
// units (a foot and a quarter) at his place, from 407 units above the floor down; at 1.0 his
// crown stood above it and his eyes a fifth from the top. So sized his whole head stands in the
// card with his neck and the top of his shoulders under it.
constexpr int32_t kPortraitSize = 0xF333;

// The players whom the front end's portraits show, and whether their figures wear them.
struct SHOWN {
  SEPLAYER player;
  SETEAM team;
  bool dressed;
};
std::array<SHOWN, kPortraits> g_shown{};

float RatioX() {
  return DISPLAYINFO.screen_width > 0 ? float(DISPLAYINFO.screen_width) / 640 : 1.0f;
}
float RatioY() {
  return DISPLAYINFO.screen_height > 0 ? float(DISPLAYINFO.screen_height) / 480 : 1.0f;
}

// Blending and the software driver's flat mode around a draw of the card.
struct CardStates {
  CardStates() : additive(RENDER_CachedState(braxel::kAdditive)) {
    RENDER_BindTexture(nullptr);
    RENDER_SetState(braxel::kAdditive, 0);
    if (g_bSoftDriver) RENDER_SetState(braxel::kShade, 1);
  }
  ~CardStates() {
    if (g_bSoftDriver) RENDER_SetState(braxel::kShade, 0);
    if (additive >= 0) RENDER_SetState(braxel::kAdditive, additive);
  }
  intptr_t additive;
};

}  // namespace

void Portrait_ShowPlayer(int index, const SEPLAYER& player, const SETEAM& team) {
  if (index < 0 || index >= kPortraits) return;
  // Over a match the figure is the match's own actor, dressed from the atlases of its start.
  if (g_bInMatch) return PLRMODEL_ShowOverMatch(index, player, team);
  SHOWN& shown = g_shown[size_t(index)];
  // The renderer's stop, or a match, takes the slot's looks away.
  const bool same =
      shown.dressed && PLRMODEL_SlotAtlas(index) && shown.team.TEAMNUM == team.TEAMNUM &&
      std::strncmp(shown.player.PLAYERPKG, player.PLAYERPKG, sizeof player.PLAYERPKG) == 0 &&
      shown.player.ISCREATED == player.ISCREATED && shown.player.PLAYERID == player.PLAYERID;
  shown.player = player;
  shown.team = team;
  if (!same) shown.dressed = PLRMODEL_DressFigure(index, shown.player, shown.team);
  PLRLOOK_SetPlayer(shown.player, 1, index, &shown.team);
  if (g_portraitFigures.choose)
    g_portraitFigures.choose(index,
                             shown.dressed && shown.player.PLAYERPKG[0] ? &shown.player : nullptr);
}

void Portrait_AdvanceFigures(int count) {
  if (g_portraitFigures.advance) g_portraitFigures.advance(count);
}

bool Portrait_Size(int flags, int width, int height, PORTRAITSIZE* size) {
  struct Row {
    int flag, width, height, strip, field, font, shadow;
  };
  static constexpr Row kRows[] = {
      {kLarge, 144, 144, 13, 6, kFontGame90, 2},
      {kMedium, 114, 114, 11, 2, kFontGame90, 2},
      {kSmall, 84, 84, 11, 2, kFontGame65, 1},
      {kFree, 0, 0, 0, 2, kFontGame90, 1},
  };
  for (const Row& row : kRows) {
    if (!(flags & row.flag)) continue;
    const bool free = row.flag == kFree;
    size->cardwidth = free ? width : static_cast<int>(std::lround(row.width * RatioX()));
    size->cardheight = free ? height : static_cast<int>(std::lround(row.height * RatioY()));
    size->stripheight = static_cast<int>(std::lround(row.strip * RatioY()));
    size->namefield = row.field;
    size->font = row.font;
    size->shadow = row.shadow;
    return true;
  }
  return false;
}

bool Portrait_Clip(int* x, int* y, int* width, int* height, int screenwidth, int screenheight) {
  if (*x > screenwidth || *y > screenheight || *x + *width < 0 || *y + *height < 0) return false;
  if (*x < 0) {
    *width += *x;
    *x = 0;
  }
  if (*y < 0) {
    *height += *y;
    *y = 0;
  }
  *width = std::min(*width, screenwidth - *x);
  *height = std::min(*height, screenheight - *y);
  return *width > 0 && *height > 0;
}

void Portrait_DrawPanel(int x, int y, int width, int height, const PLAYERLOOK& look) {
  if (!Portrait_Clip(&x, &y, &width, &height, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height))
    return;
  const CardStates states;
  BRAXELVERTEX quad[4] = {
      RENDER_FlatVertex(float(x), float(y + height), look.bottom),
      RENDER_FlatVertex(float(x + width), float(y + height), look.bottom),
      RENDER_FlatVertex(float(x + width), float(y), look.top),
      RENDER_FlatVertex(float(x), float(y), look.top),
  };
  CLIP_setmode(clip::kFlat);
  g_braxel.drawquad(&quad[0], &quad[1], &quad[2], &quad[3]);
  CLIP_setmode(clip::kColour);
}

void Portrait_DrawFrame(int x, int y, int width, int height, const PLAYERLOOK& look) {
  if (!Portrait_Clip(&x, &y, &width, &height, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height))
    return;
  const CardStates states;
  const float l = float(x), t = float(y), r = float(x + width), b = float(y + height);
  RENDER_DrawRect(l, t, float(width), 2, look.border);
  RENDER_DrawRect(l, b - 1, float(width), 3, look.border);
  RENDER_DrawRect(l, t, 2, float(height), look.border);
  RENDER_DrawRect(r - 2, t, 2, float(height), look.border);
  RENDER_DrawLine(l + 2, t + 3, r - 2, t + 3, look.rim);
  RENDER_DrawLine(l + 3, b - 2, l + 3, t + 2, look.rim);
  RENDER_DrawLine(r - 2, b - 2, r - 2, t + 2, look.rim);
  RENDER_DrawLine(r - 2, b - 1, l + 2, b - 1, look.rim);
}

void Portrait_NumberText(int8_t number, char out[8]) {
  if (number < 0) {
    std::strcpy(out, "00");
  } else {
    std::snprintf(out, 8, "%d", number);
  }
}

namespace {

// The portrait's three lights alone. In a match they are the last three of the table, which the
// match keeps for it; in the front end its own lights 4-6, since its last three are the scenes'
// beams from under the roof on centre court, which leave a figure standing at the portrait's place
// dark. After, the set that each keeps: in a match all but the last three, in the front end light
// 0 and lights 3-6.
constexpr int kPortraitLights = 3;
int FirstPortraitLight() {
  constexpr int kFrontEndPortraitLight = 4;
  return g_bInMatch ? std::max(KovNumLights - kPortraitLights, 0) : kFrontEndPortraitLight;
}

void PortraitLights(bool on) {
  constexpr int kLastFrontEndLight = 6;
  const int count = KovNumLights;
  const int scenes = std::max(count - kPortraitLights, 0);
  const int first = FirstPortraitLight();
  for (int light = 0; light < count; ++light) {
    bool lit;
    if (on) {
      lit = light >= first && light < first + kPortraitLights;
    } else if (g_bInMatch) {
      lit = light < scenes;
    } else {
      lit = light == 0 || (light >= 3 && light <= kLastFrontEndLight);
    }
    KOVLIGHT_Seti(light, KOVLP_ACTIVESTATE, lit);
  }
}

// What those three lights are while a portrait is drawn: a broadcast's player card, a warm key
// high on one side of the camera and a cool fill low on the other, over a soft ambient, so that
// every skin tone reads and no half of a face goes black. The camera stands at -x and looks along
// +x at a figure facing it; directions point from the figure towards the light. The lights that
// the slots hold otherwise (the front end's, the scenes' beams in a match) serve the rest of the
// picture, and are given back after.
struct PortraitLight {
  KOVLIGHTTYPE type;
  COORD3 colour;  // 0 to 255
  COORD3 direction;
};
constexpr PortraitLight kPortraitRig[kPortraitLights] = {
    {KOVLIGHT_DIRECTIONAL, {224, 212, 196}, {0.62f, 0.48f, 0.62f}},   // key
    {KOVLIGHT_DIRECTIONAL, {112, 118, 130}, {0.80f, 0.10f, -0.59f}},  // fill
    {KOVLIGHT_AMBIENT, {50, 50, 54}, {0, 1, 0}},
};

// The portrait rig in the portrait's lights for as long as it lives.
class PortraitRig {
 public:
  PortraitRig() : first_(FirstPortraitLight()) {
    for (int i = 0; i < Count(); ++i) {
      KOVLIGHT& light = KOVLIGHT_Table[first_ + i];
      kept_[size_t(i)] = light;
      const PortraitLight& rig = kPortraitRig[i];
      light.type = rig.type;
      light.colour = rig.colour;
      light.direction = rig.direction * (1 / std::sqrt(rig.direction.x * rig.direction.x +
                                                       rig.direction.y * rig.direction.y +
                                                       rig.direction.z * rig.direction.z));
    }
  }
  ~PortraitRig() {
    for (int i = 0; i < Count(); ++i) {
      const int32_t active = KOVLIGHT_Table[first_ + i].active;
      KOVLIGHT_Table[first_ + i] = kept_[size_t(i)];
      KOVLIGHT_Table[first_ + i].active = active;
    }
  }
  PortraitRig(const PortraitRig&) = delete;
  PortraitRig& operator=(const PortraitRig&) = delete;

 private:
  int Count() const {
    return std::clamp(std::min(KovNumLights, MAX_KOVLIGHTS) - first_, 0, kPortraitLights);
  }
  int first_;
  std::array<KOVLIGHT, kPortraitLights> kept_{};
};

// The portrait camera: from (182, 410, 0) through the rows (0, 0, -1), (0, 1, 0), (1, 0, 0)
// tipped 13/360 of a turn, seen in the x mirror.
void PortraitView() {
  const MATRIX3 base = {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  MATRIX3 tip;
  MATRIX_setrotatex(&tip, -13.0f / 360);
  MATRIX3 rotation;
  MATRIX_transform3(base, tip, &rotation);
  VIEW view;
  MATRIX_scale(rotation, {-1, 1, 1}, &view.matrix);
  view.translation = VECTOR3{182, -410, 0} * view.matrix;
  View_LookThrough(view);
  KOVLIGHT_TransformToObject(view.matrix, view.translation);
}

// The portrait letters with the 3D fonts, whichever renderer the fonts had.
class LetteringIn3D {
 public:
  LetteringIn3D() : mode_(FONT_GetRenderMode()) { FONT_Use3D(); }
  ~LetteringIn3D() { FONT_SetRenderMode(mode_); }

 private:
  int mode_;
};

void DrawName(int x, int y, int width, const PORTRAITSIZE& size, const char* name) {
  const LetteringIn3D fonts;
  RENDER_DrawRect(float(x), float(y + size.cardheight), float(size.cardwidth),
                  float(size.stripheight), kStripColour);
  const char* text = name[0] ? name : TEXT_Get("GLOBALTXT_EMPTY");
  if (!text[0]) return;
  FONT_Select(size.font);
  FONT_SetColour(kNumberColour);
  FONT_SetScale(RatioX(), RatioY());
  int textwidth = 0, textheight = 0;
  FONT_MeasureText(text, nullptr, nullptr, &textwidth, &textheight);
  FONT_PrintAt(x + width - width / 2 - textwidth / 2,
               y + size.cardheight + (size.stripheight - textheight) / 2 - 1, text);
  FONT_SetScale(1, 1);
}

void DrawNumber(int x, int y, const PORTRAITSIZE& size, int8_t number) {
  const LetteringIn3D fonts;
  char text[8];
  Portrait_NumberText(number, text);
  FONT_Select(kNumberFont);
  int width = 0;
  FONT_MeasureText(text, nullptr, nullptr, &width, nullptr);
  if (!g_bSoftDriver) {
    FONT_SetColour(kStripColour);
    FONT_PrintAt(x + size.cardwidth + size.shadow - 5 - width, y + size.shadow + 4, text);
  }
  FONT_SetColour(kNumberColour);
  FONT_PrintAt(x + size.cardwidth - 5 - width, y + 4, text);
}

// The portrait's figure over a match, started from the actor the first time and whenever the
// actor shows another player; null when none can be.
ACTOR* InMatchFigure(int index, const ACTOR& actor) {
  ACTOR* figure = PLRMODEL_PortraitFigure(index);
  if (figure && figure->player == actor.player) return figure;
  PLRMODEL_ChooseIdle(actor.player, index);
  return PLRMODEL_PortraitFigure(index);
}

// The actor's own place on the court and his facing.
void PutBack(const ACTOR& from, ACTOR* to) {
  std::copy(std::begin(from.pos), std::end(from.pos), to->pos);
  std::copy(std::begin(from.renderpos), std::end(from.renderpos), to->renderpos);
  std::copy(std::begin(from.angle), std::end(from.angle), to->angle);
  std::copy(std::begin(from.heading), std::end(from.heading), to->heading);
  to->lift = from.lift;
  to->liftbase = from.liftbase;
}

// The face of the moment: the face channel's clip and what it makes of the face, the blink.
void TakeFace(const ACTOR& from, ACTOR* to) {
  to->channel[kChannelFace] = from.channel[kChannelFace];
  to->face[0] = from.face[0];
  to->face[1] = from.face[1];
  to->facemix = from.facemix;
  to->blink = from.blink;
  to->blinkwait = from.blinkwait;
}

void NameOf(const SEPLAYER& player, int field, char out[40]) {
  if (field == 6) {
    std::snprintf(out, 40, "%.1s. %.19s", player.FNAME, player.NAME);
    if (!player.FNAME[0]) std::snprintf(out, 40, "%.19s", player.NAME);
  } else {
    std::snprintf(out, 40, "%.19s", player.NAME);
  }
}

}  // namespace

void Portrait_DrawPlayer(int index, int x, int y, int width, int height, int flags) {
  if (index < 0 || index >= kPortraits || width == 0 || height == 0) return;
  const PLAYERLOOK& look = *PLRLOOK_Get(index);
  ACTOR* actor = !g_bInMatch && g_portraitFigureActors[index] ? g_portraitFigureActors[index]
                                                              : ACTOR_Object(index);
  if (!actor || !actor->player || PLRMODEL_PortraitEmpty(index)) return;
  const SEPLAYER& player = *actor->player;
  if (x > DISPLAYINFO.screen_width || y > DISPLAYINFO.screen_height || x + width < 0 ||
      y + height < 0)
    return;
  PORTRAITSIZE size;
  if (!Portrait_Size(flags, width, height, &size)) return;
  // Its own draws are not the match's: a network game checks the main stream's count of draws.
  const uint32_t seed = GAMESETUP.seed, seed2 = GAMESETUP.seed2;
  const int draws = MP_GetCounter();
  const CAMPOSE pose = g_currentCamera->pose;
  // From inside a match scene the portrait's own figure stands in for the match's actor, idling
  // on from its last draw, with the face that the actor shows now; the actor is given back after.
  const bool inmatch = g_bInMatch && !RENDER_IsStagedFrame();
  ACTOR* figure = inmatch ? InMatchFigure(index, *actor) : nullptr;
  if (inmatch && !figure) return;
  const ACTOR courtplayer = *actor;
  if (figure) {
    *actor = *figure;
    Portrait_AdvanceFigures(index + 1);
  } else if (g_bInMatch) {
    // In a staged frame over a match the lent actor is the figure: at the portrait's place for
    // the draw, and back at his own on the court, or on the bench, after.
    PLRMODEL_PlaceAtStage(actor);
    if (actor->state >= kOffCourtState) actor->state = 0;
  }
  const PortraitRig rig;
  PortraitLights(true);
  g_portraitMode = true;
  if (g_portraitFigures.randomface) g_portraitFigures.randomface(index);
  if (figure) TakeFace(courtplayer, actor);
  // No depth test for the whole portrait: the figure is drawn over the card, its batches far to
  // near. The switch is set here too, since a match's state-sorted drawing keeps RENDER_SetZ for
  // itself, and the card's panel would hide the figure.
  RENDER_SetZ(false);
  const intptr_t depth = RENDER_CachedState(braxel::kDepthBuffer);
  RENDER_SetState(braxel::kDepthBuffer, 0);
  Portrait_DrawPanel(x, y, size.cardwidth, size.cardheight - 1, look);
  char name[40] = "";
  if (flags & (kNameStrip | kNumber)) NameOf(player, size.namefield, name);
  if ((flags & kNumber) && player.PLAYERPKG[0] && name[0]) DrawNumber(x, y, size, player.NUMBER);
  View_SetViewportRect(x, y, x + width, y + height, kFieldOfView);
  const int32_t sizefactor = actor->sizefactor;
  actor->sizefactor = kPortraitSize;
  PortraitView();
  PlayerModel_Prepare(index);
  draw3dplayerbraxd(index);
  actor->sizefactor = sizefactor;
  Portrait_DrawFrame(x, y, size.cardwidth, size.cardheight - 1, look);
  View_SetFullScreen(float(g_currentCamera->fov) * 45 / 65536);
  if (flags & kNameStrip) DrawName(x, y, width, size, name);
  PortraitLights(false);
  if (depth >= 0) RENDER_SetState(braxel::kDepthBuffer, depth);
  RENDER_SetZ(true);
  g_currentCamera->pose = pose;
  g_portraitMode = false;
  if (figure) {
    *figure = *actor;
    *actor = courtplayer;
  } else if (g_bInMatch) {
    PutBack(courtplayer, actor);
    actor->state = courtplayer.state;
  }
  GAMESETUP.seed = seed;
  GAMESETUP.seed2 = seed2;
  MP_SetCounter(draws);
}
