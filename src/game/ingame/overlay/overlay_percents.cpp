#include "game/ingame/overlay/overlay_percents.h"

namespace {

int Percent(int made, int attempted) { return attempted > 0 ? made * 100 / attempted : 0; }

}  // namespace

void OVERLAY_CachePercents() {
  for (int user = 0; user < kMatchUsers; ++user) {
    const TeamTotals& career = USERS[user].career;
    OVERLAYUSERPERCENTS[user][kOverlayFieldGoals] = Percent(career.GOALS, career.SHOTS);
    OVERLAYUSERPERCENTS[user][kOverlayFreeThrows] = Percent(career.FTMADE, career.FTATT);
    OVERLAYUSERPERCENTS[user][kOverlayThreePointers] = Percent(career.GOALS3, career.SHOTS3);
  }
}
