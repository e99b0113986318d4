// The driver states that a part's blend kind and flags ask for while it is drawn. Game thread.
#pragma once

#include <cstdint>

#include "game/render/model/model_draw.h"

enum PartBlend : int { kPartOpaque, kPartBlended, kPartAdded };

// What the tag of a part says of its blend: 'l' adds, 'a' and 't' blend, the rest are opaque.
PartBlend MODEL_BlendOfTag(char letter);

// Sets the states for as long as it lives, and puts them back after.
class PartStates {
 public:
  // Whether flag kExactDepth counts with a hardware driver too.
  enum Scope : bool { kSoftwareOnly, kAnyDriver };

  PartStates(uint32_t flags, PartBlend blend, CullMode cull, Scope scope);
  ~PartStates();
  PartStates(const PartStates&) = delete;
  PartStates& operator=(const PartStates&) = delete;

 private:
  uint32_t flags_;
  bool perspective_;
  bool sorted_;
  intptr_t added_ = -1;  // the additive state as the state sort left it
  int z_ = -1;
};

// The driver's cull state for a cull mode.
int MODEL_CullState(CullMode cull);

// Brightens a lit-in-advance piece by the arena's light scale while it lives, with a hardware
// driver, and puts its own colours back after.
class LightScale {
 public:
  LightScale(MODELPIECE* piece, bool applies);
  ~LightScale();
  LightScale(const LightScale&) = delete;
  LightScale& operator=(const LightScale&) = delete;

 private:
  MODELPIECE* piece_ = nullptr;
};
