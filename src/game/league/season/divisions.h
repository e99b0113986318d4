// The teams of the current league, by division.
#pragma once

#include <algorithm>
#include <span>

#include "game/state/feglobal.h"

namespace league {

constexpr int kDivisionsPerConference = 2;

// Its slots up to the first empty one.
inline std::span<const DivisionSlot> Division(int division) {
  const auto& slots = feglobal.divisions[division];
  return {slots,
          std::ranges::find_if(slots, [](const DivisionSlot& slot) { return slot.team < 0; })};
}

// Until a league has been set up, seats every team in the division that it is shipped in, for a
// full season. The caller holds FELOCK.
void SeatDefaultDivisions();

}  // namespace league
