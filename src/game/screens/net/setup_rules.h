// What the two set-up screens of a network game show alike: the rules' check boxes and sliders,
// each of a shared option, the two nicknames, and the colours of this machine's controllers.
#pragma once

#include <span>

#include "game/frontend/layout/layout.h"
#include "game/settings/game_options.h"

struct RuleCheck {
  int box;
  GameOption option;
};

struct RuleSlider {
  int slider;
  GameOption option;
  int highest, page, line;
};

// The icon files of local users 0-3, in the folder "miscfe".
inline constexpr const char* kControllerIconFiles[] = {"sctrlred.fsh", "sctrlblu.fsh",
                                                       "sctrlgre.fsh", "sctrlpur.fsh"};

void SETUPRULES_ShowChecks(lminst* layout, std::span<const RuleCheck> checks);
void SETUPRULES_ShowSliders(lminst* layout, std::span<const RuleSlider> sliders);
bool SETUPRULES_IsChecked(std::span<const RuleCheck> checks, int option);

// A click on a box sets its option the other way; a slider let go sets its option.
void SETUPRULES_Toggle(std::span<const RuleCheck> checks, int box);
void SETUPRULES_Slide(std::span<const RuleSlider> sliders, int slider, int position);

// Both nicknames, where they differ; else the layout's own captions stay.
void SETUPRULES_ShowNicknames(lminst* layout, int own, int other);
