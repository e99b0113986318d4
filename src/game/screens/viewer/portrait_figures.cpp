#include "game/screens/viewer/portrait_figures.h"

#include <array>
#include <cstdint>
#include <random>

#include "game/animation/animation.h"
#include "game/animation/clip_numbers.h"
#include "game/base/screen.h"
#include "game/render/player/player_portraits.h"
#include "game/render/player/player_pose.h"
#include "game/render/scene/scene_draw.h"
#include "game/screens/viewer/fe_player.h"
#include "game/state/game_setup.h"
#include "game/state/random.h"
#include "game/state/screen_id.h"
#include "vaun/core/timing/timer.h"

namespace {

constexpr int kFigures = kPortraitFigures;
constexpr int16_t kFacingThePresenter = 300;  // the player of the game over a match
constexpr int kTicksAStep = 2;                // 60 steps a second
constexpr int kMostSteps = 120;               // more after a pause: the figures do not jump ahead
constexpr uint32_t kBlinkChance = 0x111133, kFaceChance = 0x70013, kWhichFace = 0x100;

struct FIGURES {
  std::array<ACTOR, kFigures> actors{};
  uint32_t clock = 0;  // the ticks at which they were last moved
  // Each figure's own, from within a match scene: a frame's first portrait would take the time
  // of the others.
  std::array<uint32_t, kFigures> clocks{};
  std::minstd_rand faces{20001};  // the faces' cheap numbers, apart from the match's
};
FIGURES g_figures;

// The idles of the bank loaded: the front end's, or the match's.
struct IDLES {
  int first, count;
};
IDLES Idles() {
  return g_bInMatch ? IDLES{clip::kMatchIdle, clip::kMatchIdleCount}
                    : IDLES{clip::kFrontEndIdle, clip::kFrontEndIdleCount};
}

// Figure i: the viewer's own in the front end, the actor table's object over a match.
ACTOR* Figure(int index) {
  if (index < 0 || index >= kFigures) return nullptr;
  return g_bInMatch ? ACTOR_Object(index) : &g_figures.actors[size_t(index)];
}

int Random16() { return static_cast<uint16_t>(RAND_Next()); }

int Frames(int number) {
  const CLIP* clip = MOCAP_Clip(number);
  return clip ? static_cast<int>(clip->frames.size()) : 0;
}

// The figure stays where it stands, facing the portrait's camera, whatever its clips carry.
void Step(ACTOR* actor) {
  ANIM_Advance(actor, 0);
  actor->motion[0] = actor->motion[1] = actor->motion[2] = 0;
  actor->motionturn = 0;
  PLAYER_Integrate(actor);
  ANIM_BuildPose(actor);
}

void Choose(int index, SEPLAYER* player) {
  ACTOR* actor = PORTRAITFIGURES_Actor(index);
  if (!actor) return;
  *actor = {};
  actor->id = actor->slot = static_cast<int16_t>(index);
  actor->kind = kActorPlayer;
  actor->player = player;
  PLRMODEL_ResetFigure(actor);
  if (player) PLRMODEL_StartIdle(actor);
}

void RandomFace(int index) {
  if (ACTOR* actor = Figure(index)) Portrait_RandomFace(actor);
}

}  // namespace

void PORTRAITFIGURES_Register() {
  g_portraitFigures = {Choose,
                       PORTRAITFIGURES_Advance,
                       RandomFace,
                       PLRMODEL_ResetFigure,
                       PLRMODEL_StartIdle,
                       FEPLAYER_PoseActor};
}

void PORTRAITFIGURES_Start() {
  if (g_bInMatch) return;
  for (int i = 0; i < kFigures; ++i) {
    g_figures.actors[size_t(i)] = {};
    g_portraitFigureActors[i] = &g_figures.actors[size_t(i)];
  }
  g_figures.clock = 0;
}

void PORTRAITFIGURES_Stop() {
  for (ACTOR*& actor : g_portraitFigureActors) actor = nullptr;
}

ACTOR* PORTRAITFIGURES_Actor(int index) {
  return index >= 0 && index < kFigures ? &g_figures.actors[size_t(index)] : nullptr;
}

void PLRMODEL_ResetFigure(ACTOR* actor) {
  ANIM_Reset(actor);
  ANIM_SetBody(actor, g_bInMatch ? clip::kMatchStand : clip::kFrontEndStand, 1);
  actor->motion[0] = actor->motion[1] = actor->motion[2] = 0;
  actor->motionturn = 0;
  actor->cliprate = 208 + (Random16() & 127);
  if (actor->state >= kOffCourtState) actor->state = 0;
  const bool presenting = g_bInMatch && SCREEN_GetCurrent() == kScreenPlayerOfGame;
  for (int16_t& heading : actor->heading) heading = presenting ? kFacingThePresenter : 0;
  actor->angle[0] = 0;
  actor->layercount = 0;
  actor->trackyaw = actor->trackpitch = kNoTracking;
  ANIM_BuildPose(actor);
}

void PLRMODEL_StartIdle(ACTOR* actor) {
  const IDLES idles = Idles();
  const int k = (Random16() * idles.count) >> 16;
  const int first = idles.first + k;
  const int last = idles.first + (k / clip::kIdleGroup + 1) * clip::kIdleGroup - 1;
  ANIM_SetBody(actor, first, 1);
  for (int c = first + 1; c <= last; ++c) ANIM_QueueBody(actor, c, 0);
  const int frames = Frames(first);
  const int frame = frames > 0 ? (Random16() >> 8) % frames : 0;
  for (int channel : {kChannelLower, kChannelUpper}) actor->channel[channel].key = frame << 16;
  ANIM_BuildPose(actor);
}

void Portrait_StepIdle(ACTOR* actor) {
  if (ANIM_QueueLenBody(actor) != 0 || !ANIM_BodyDone(actor)) return;
  const IDLES idles = Idles();
  const int k = (idles.count / clip::kIdleGroup * Random16()) >> 16;
  const int first = idles.first + clip::kIdleGroup * k;
  ANIM_SetBody(actor, first, 1);
  for (int c = first + 1; c < first + clip::kIdleGroup; ++c) ANIM_QueueBody(actor, c, 0);
  Step(actor);
}

void Portrait_RandomFace(ACTOR* actor) {
  if (actor->blink == 0 && (g_figures.faces() & kBlinkChance) == 0) ANIM_Blink(actor);
  if (ANIM_FaceDone(actor) && ANIM_QueueLenFace(actor) == 0 &&
      (g_figures.faces() & kFaceChance) == 0)
    ANIM_SetFace(
        actor,
        (g_figures.faces() & kWhichFace) ? faceclip::kFrontEndIdleA : faceclip::kFrontEndIdleB, 1);
}

void PORTRAITFIGURES_Advance(int count) { PORTRAITFIGURES_AdvanceTo(count, TIMER_ticks()); }

void PORTRAITFIGURES_AdvanceTo(int count, uint32_t now) {
  if (count < 1) return;
  // Inside a match's scene only the figure that is drawn; the front end's queue moves them all.
  const bool staged = !g_bInMatch || RENDER_IsStagedFrame();
  const int first = staged ? 0 : count - 1;
  uint32_t& clock = staged || first >= kFigures ? g_figures.clock : g_figures.clocks[size_t(first)];
  const uint32_t steps = (now - clock) / kTicksAStep;
  clock += steps * kTicksAStep;
  if (steps > kMostSteps) return;
  for (int i = first; i < count && i < kFigures; ++i) {
    ACTOR* actor = Figure(i);
    if (!actor) continue;
    if (!actor->player) continue;
    for (uint32_t s = 0; s < steps; ++s) {
      Step(actor);
      Portrait_StepIdle(actor);
      ANIM_UpdateIdle(actor);
    }
    Portrait_StepIdle(actor);
  }
}
