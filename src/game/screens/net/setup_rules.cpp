#include "game/screens/net/setup_rules.h"

#include <algorithm>

#include "game/frontend/layout/objects.h"
#include "game/net/session.h"
#include "platform/text.h"

void SETUPRULES_ShowChecks(lminst* layout, std::span<const RuleCheck> checks) {
  for (const RuleCheck& check : checks)
    LAYMAN_SetCheck(layout, check.box, GAMEOPT_Get(check.option) != 0);
}

void SETUPRULES_ShowSliders(lminst* layout, std::span<const RuleSlider> sliders) {
  for (const RuleSlider& slide : sliders)
    LAYMAN_SetSliderPos(layout, slide.slider, GAMEOPT_Get(slide.option), false);
}

bool SETUPRULES_IsChecked(std::span<const RuleCheck> checks, int option) {
  return std::ranges::find(checks, option, &RuleCheck::option) != checks.end();
}

void SETUPRULES_Toggle(std::span<const RuleCheck> checks, int box) {
  const auto check = std::ranges::find(checks, box, &RuleCheck::box);
  if (check != checks.end()) GAMEOPT_Set(check->option, !GAMEOPT_Get(check->option));
}

void SETUPRULES_Slide(std::span<const RuleSlider> sliders, int slider, int position) {
  const auto slide = std::ranges::find(sliders, slider, &RuleSlider::slider);
  if (slide != sliders.end()) GAMEOPT_Set(slide->option, position);
}

void SETUPRULES_ShowNicknames(lminst* layout, int own, int other) {
  const char* own_name = MP_GetNickname(0);
  const char* other_name = MP_GetNickname(1);
  if (platform::EqualNoCase(own_name, other_name)) return;
  LAYMAN_SetText(layout, own, own_name);
  LAYMAN_SetText(layout, other, other_name);
}
