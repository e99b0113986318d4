#include "game/render/effects/shake.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "game/render/arena/basket.h"
#include "game/render/model/model.h"
#include "game/render/renderer.h"
#include "game/render/scene/scene_tree.h"
#include "game/state/game_setup.h"
#include "game/state/replay.h"
#include "vaun/core/timing/timer.h"

namespace {

constexpr float kRateNumerator = 120;
constexpr float kDecay = 0.6f;
constexpr float kStoppingAmplitude = 5.5f;
constexpr float kHeldAngle = 90;
constexpr float kFullTurn = 360;
constexpr float kLastDegree = 359;
constexpr float kBoardPlane = 2752;
constexpr float kBendReach = 350;
constexpr int kBoxCorners = 8;

struct Kind {
  float amplitude;
  bool held;
};
constexpr Kind kKinds[] = {{5.5f, false}, {8.5f, false}, {14.5f, false}, {17, false}, {17, true}};
constexpr int kReleaseKind = 5;

// The heights of a bar as the model has them.
struct SavedBar {
  MODELPIECE* piece;
  float box[kBoxCorners];
  std::vector<float> heights;
};

struct ShakeState {
  bool running = false;
  bool held = false;
  int end = 0;
  float amplitude = 0, decay = kDecay, angle = 0, rate = 0;
  uint32_t last = 0;
  float displacement = 0;
  std::vector<SavedBar> bars;
};
ShakeState g_shake;

bool Replaying() { return REPLAYDATA.transport != 0; }

void Save(MODELPIECE* piece) {
  if (!piece) return;
  SavedBar& bar = g_shake.bars.emplace_back();
  bar.piece = piece;
  for (int i = 0; i < kBoxCorners; ++i) bar.box[i] = piece->box[i].y;
  for (const VECTOR3& position : piece->positions) bar.heights.push_back(position.y);
}

void Stop() {
  Shake_Restore();
  g_shake.running = false;
}

}  // namespace

void Shake_Init() {
  g_shake = {};
  if (GAMESETUP.courtflag) {
    // The outdoor court's ends have struts of their own.
    for (int end = 0; end < 2; ++end) Save(g_basketSlots[end * kOutdoorSlotsAnEnd + kOutdoorStrut]);
    return;
  }
  for (int slot : {kBasketBase, kBasketArm, kBasketPole}) Save(g_basketSlots[slot]);
}

void Shake_Free() {
  Shake_Restore();
  g_shake = {};
}

void Shake_Start(int end, float amplitude) {
  Shake_Restore();
  g_shake.last = TIMER_ticks();
  g_shake.end = end == 1 ? 1 : 0;
  g_shake.displacement = 0;
  g_shake.angle = 0;
  g_shake.held = false;
  g_shake.decay = kDecay;
  g_shake.amplitude = amplitude;
  g_shake.rate = amplitude > 0 ? kRateNumerator / amplitude : kRateNumerator;
  g_shake.running = g_shake.rate < kRateNumerator;
}

void Shake_Hold(int end, float amplitude) {
  Shake_Start(end, amplitude);
  g_shake.held = true;
}

void Shake_Release() { g_shake.held = false; }

void Shake_StartKind(int kind) {
  if (kind == kReleaseKind) return Shake_Release();
  const Kind& chosen = kind >= 0 && kind < kReleaseKind ? kKinds[kind] : kKinds[1];
  (chosen.held ? Shake_Hold : Shake_Start)(0, chosen.amplitude);
}

void Shake_Step() { Shake_StepTo(TIMER_ticks()); }

void Shake_StepTo(uint32_t ticks) {
  if (!g_shake.running || Replaying()) return;
  const uint32_t elapsed = ticks - g_shake.last;
  g_shake.last = ticks;
  g_shake.angle += static_cast<float>(elapsed) * g_shake.rate;
  if (g_shake.held && g_shake.angle > kHeldAngle) {
    g_shake.angle = kHeldAngle;
  } else {
    while (g_shake.angle > kLastDegree) {
      g_shake.amplitude *= g_shake.decay;
      g_shake.angle -= kFullTurn;
      if (g_shake.amplitude <= kStoppingAmplitude) return Stop();
      g_shake.rate = kRateNumerator / g_shake.amplitude;
    }
  }
  g_shake.displacement =
      -std::sin(g_shake.angle * std::numbers::pi_v<float> / 180) * g_shake.amplitude;
}

bool Shake_IsRunning() { return g_shake.running; }

float Shake_Displacement(int end) {
  return g_shake.running && end == g_shake.end ? g_shake.displacement : 0;
}

int Shake_End() { return g_shake.running ? g_shake.end : -1; }

// The bars bend most at the board and not at all 350 units behind it.
void Shake_Apply() {
  if (!g_shake.running) return;
  const float d = g_shake.displacement;
  for (SavedBar& bar : g_shake.bars) {
    MODELPIECE& piece = *bar.piece;
    for (int i = 0; i < kBoxCorners; ++i) piece.box[i].y = bar.box[i] + d;
    for (size_t i = 0; i < bar.heights.size() && i < piece.positions.size(); ++i) {
      // Behind the board at either end: the outdoor court's end at -z has pieces of its own.
      const float behind = std::fabs(piece.positions[i].z) - kBoardPlane;
      const float reach = (kBendReach - behind) / kBendReach;
      piece.positions[i].y = reach > 0 ? bar.heights[i] + d * reach : bar.heights[i];
    }
  }
}

void Shake_Restore() {
  if (RENDER_IsFrontEnd()) return;
  for (SavedBar& bar : g_shake.bars) {
    MODELPIECE& piece = *bar.piece;
    for (int i = 0; i < kBoxCorners; ++i) piece.box[i].y = bar.box[i];
    for (size_t i = 0; i < bar.heights.size() && i < piece.positions.size(); ++i)
      piece.positions[i].y = bar.heights[i];
  }
}
