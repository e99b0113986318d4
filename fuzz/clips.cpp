// A body clip bank loaded as the match loads one, and its clips played on a player: each clip
// started on both channels with the next queued behind it and a third blended onto the upper body,
// the pose built and the player moved by the clip's root for some ticks.

#include <string>

#include "fuzz/fuzz.h"
#include "fuzz/small_bank.h"
#include "game/animation/animation.h"
#include "game/animation/clip_bank.h"

namespace {

constexpr int kClipsPlayed = 8;
constexpr int kTicksAClip = 90;

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  if (!MOCAP_LoadBodyBank(input, "mtanim.bin")) return;
  std::string error;
  const std::vector<CLIP> clips = CLIPBANK_ParseBody(input, error);
  const int count = std::min<int>(std::ssize(clips), kClipsPlayed);
  for (int i = 0; i < count; ++i) {
    const auto number = [&](int k) { return clips[size_t((i + k) % count)].number; };
    ACTOR actor{};
    ANIM_Reset(&actor);
    actor.cliprate = 256;
    ANIM_SetBody(&actor, number(0), 1);
    ANIM_QueueBody(&actor, number(1), 0);
    ANIM_BlendBody(&actor, kChannelUpper, number(2), 8);
    for (int tick = 0; tick < kTicksAClip; ++tick) {
      ANIM_Advance(&actor, tick % 7 == 0);
      ANIM_BuildPose(&actor);
      PLAYER_Integrate(&actor);
    }
  }
}

std::vector<std::vector<uint8_t>> FUZZ_Seeds() { return {SmallBank()}; }
