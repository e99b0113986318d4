#include "game/screens/viewer/portrait_figures.h"

#include <array>
#include <cstdint>
#include <random>

#include "game/animation/animation.h"
#include "game/animation/clip_numbers.h"
#include "game/render/player/player_portraits.h"
#include "game/render/player/player_pose.h"
#include "game/render/scene/scene_draw.h"
#include "game/state/game_setup.h"
#include "game/state/random.h"
#include "vaun/core/timing/timer.h"

namespace {

constexpr int kFigures = kPortraitFigures;
constexpr int kStandingClip = 9;
constexpr int kGroups = clip::kFrontEndIdleCount / clip::kIdleGroup;
constexpr int kTicksAStep = 2;   // 60 steps a second
constexpr int kMostSteps = 120;  // more after a pause: the figures do not jump ahead
constexpr uint32_t kBlinkChance = 0x111133, kFaceChance = 0x70013, kWhichFace = 0x100;

struct FIGURES {
  std::array<ACTOR, kFigures> actors{};
  uint32_t clock = 0;             // the ticks at which they were last moved
  std::minstd_rand faces{20001};  // the faces' cheap numbers, apart from the match's
};
FIGURES g_figures;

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
  if (ACTOR* actor = PORTRAITFIGURES_Actor(index)) Portrait_RandomFace(actor);
}

}  // namespace

void PORTRAITFIGURES_Register() {
  g_portraitFigures = {Choose, PORTRAITFIGURES_Advance, RandomFace};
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
  ANIM_SetBody(actor, kStandingClip, 1);
  actor->motion[0] = actor->motion[1] = actor->motion[2] = 0;
  actor->motionturn = 0;
  actor->cliprate = 208 + (Random16() & 127);
  if (actor->state >= kOffCourtState) actor->state = 0;
  for (int16_t& heading : actor->heading) heading = 0;
  actor->angle[0] = 0;
  actor->layercount = 0;
  actor->trackyaw = actor->trackpitch = kNoTracking;
  ANIM_BuildPose(actor);
}

void PLRMODEL_StartIdle(ACTOR* actor) {
  const int k = (Random16() * clip::kFrontEndIdleCount) >> 16;
  const int first = clip::kFrontEndIdle + k;
  const int last = clip::kFrontEndIdle + (k / clip::kIdleGroup + 1) * clip::kIdleGroup - 1;
  ANIM_SetBody(actor, first, 1);
  for (int c = first + 1; c <= last; ++c) ANIM_QueueBody(actor, c, 0);
  const int frames = Frames(first);
  const int frame = frames > 0 ? (Random16() >> 8) % frames : 0;
  for (int channel : {kChannelLower, kChannelUpper}) actor->channel[channel].key = frame << 16;
  ANIM_BuildPose(actor);
}

void Portrait_StepIdle(ACTOR* actor) {
  if (ANIM_QueueLenBody(actor) != 0 || !ANIM_BodyDone(actor)) return;
  const int k = (kGroups * Random16()) >> 16;
  const int first = clip::kFrontEndIdle + clip::kIdleGroup * k;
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
  const uint32_t steps = (now - g_figures.clock) / kTicksAStep;
  g_figures.clock += steps * kTicksAStep;
  if (steps > kMostSteps) return;
  // Inside a match's scene only the figure that is drawn; the front end's queue moves them all.
  const bool staged = !g_bInMatch || RENDER_IsStagedFrame();
  const int first = staged ? 0 : count - 1;
  for (int i = first; i < count && i < kFigures; ++i) {
    ACTOR* actor = &g_figures.actors[size_t(i)];
    if (!actor->player) continue;
    for (uint32_t s = 0; s < steps; ++s) {
      Step(actor);
      Portrait_StepIdle(actor);
      ANIM_UpdateIdle(actor);
    }
    Portrait_StepIdle(actor);
  }
}
