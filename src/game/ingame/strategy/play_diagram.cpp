#include "game/ingame/strategy/play_diagram.h"

#include <algorithm>

#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/state/match_setup.h"

namespace {

struct OffensiveSet {
  const char* name;
  int plays;
};

constexpr OffensiveSet kSets[kOffensiveSets] = {
    {"GLOBALTXT_BOX", 9},
    {"GLOBALTXT_MOTION", 10},
    {"GLOBALTXT_14HIGH", 8},
    {"GLOBALTXT_ZIPPER", 10},
    {"GLOBALTXT_HIGHPOST", 7},
    {"GLOBALTXT_WINGS", 5},
    {"GLOBALTXT_DOUBLEHIGH", 8},
    {"GLOBALTXT_SIDELINETRIANGLE", 8},
    {"GLOBALTXT_INSIDETRIANGLE", 10},
    {"GLOBALTXT_QUICKHITTER", 10},
    {"GLOBALTXT_BALLSCREEN", 10},
    {"GLOBALTXT_FLEX", 5},
    {"GLOBALTXT_TURNOUT", 10},
    {"GLOBALTXT_THREEPOINT", 5},
    {"GLOBALTXT_DYNAMICOPICK", 1},
    {"GLOBALTXT_DYNAMICOPOSTUP", 1},
    {"GLOBALTXT_DYNAMICOISO", 1},
};

constexpr const char* kDefenceNames[kDefensiveChoices] = {
    "GLOBALTXT_FCPRESS",         "GLOBALTXT_THREEQCOURT", "GLOBALTXT_HCTRAP",
    "GLOBALTXT_HCPRESS",         "GLOBALTXT_QCOURT",      "GLOBALTXT_AUTOSWITCH",
    "GLOBALTXT_INTENTIONALFOUL", "GLOBALTXT_DOUBLETEAM2", "GLOBALTXT_BOXOUT"};

// The sets of more than one play come first, and offer the match's own choice among them.
constexpr int kSetsWithChoice = 14;
constexpr int kFirstDynamicSet = 14;

constexpr uint8_t kDefaultDefence[kAssignments] = {6, 8, 5, 0, 1, 2, 3, 4};
constexpr uint8_t kPickAndRoll = 15, kIsolation = 16;

// A diagram's frame is ten units of a step's duration; a negative duration counts as 100.
constexpr int kDurationPerFrame = 10;
constexpr int kNegativeDuration = 100;
constexpr int kMargin = 40;
constexpr int kHalfLength = 376, kHalfWidth = 200;
constexpr int32_t kCaught = 0x8000;  // half a pixel

int FramesOf(int16_t duration) {
  // A step shorter than a frame still takes one.
  return std::max((duration < 0 ? kNegativeDuration : duration) / kDurationPerFrame, 1);
}

bool Ends(const PLAYSTEP* steps, int step) {
  return step + 1 >= kMaxPlaySteps || steps[step].duration == kPlayEnd ||
         steps[step + 1].duration == kPlayEnd;
}

int HolderOf(const PLAYSTEP& step) { return step.flags & kPlayHolderMask; }

void Place(const PlayDiagram& d, const PLAYKEY& key, int32_t* x, int32_t* y) {
  *x = static_cast<int32_t>(int64_t{key.x} * ((d.width - kMargin) / 2) / kHalfWidth) << 16;
  *y = static_cast<int32_t>(int64_t{key.y} * ((d.height - kMargin) / 2) / kHalfLength) << 16;
}

// The marker's step towards its keyframe of the step that begins.
void Aim(PlayDiagram& d, DiagramMarker& m, const PLAYKEY* path, int step, int frames,
         bool offence) {
  m.visible = path != nullptr;
  if (!path) return;
  if (step == 0) Place(d, path[0], &m.x, &m.y);
  const PLAYKEY& key = path[step + 1];
  if (offence && key.y < 0) {
    // A negative keyframe holds the player, or halves his way to the one after it.
    const bool after = step + 2 < kMaxPlaySteps && path[step + 2].y >= 0;
    if (after) {
      int32_t x, y;
      Place(d, path[step + 2], &x, &y);
      m.tx = m.x + (x - m.x) / 2;
      m.ty = m.y + (y - m.y) / 2;
    } else {
      m.tx = m.x;
      m.ty = m.y;
    }
  } else {
    Place(d, key, &m.tx, &m.ty);
  }
  m.dx = (m.tx - m.x) / frames;
  m.dy = (m.ty - m.y) / frames;
}

void BeginStep(PlayDiagram& d) {
  if (Ends(d.steps, d.step)) {
    d.step = 0;
    d.pause = kDiagramPause;
    return;
  }
  const int step = d.step;
  d.frames = FramesOf(d.steps[step].duration);
  for (int p = 0; p < kPlayers; ++p) Aim(d, d.player[p], d.paths[p], step, d.frames, !d.defence);
  if (d.defence)
    for (int p = 0; p < kPlayers; ++p) Aim(d, d.attacker[p], d.attackers[p], step, d.frames, false);
  // Holders beyond the five keep the ball where it was.
  const int holder = HolderOf(d.steps[step]), next = HolderOf(d.steps[step + 1]);
  if (holder < kPlayers) d.holder = holder;
  d.next = next < kPlayers ? next : d.holder;
  const DiagramMarker& from = d.player[d.holder];
  d.ball.visible = from.visible;
  d.ball.x = from.x;
  d.ball.y = from.y;
  d.passing = d.next != d.holder && d.player[d.next].visible;
  if (d.passing) {
    d.ball.dx = (d.player[d.next].tx - d.ball.x) / d.frames;
    d.ball.dy = (d.player[d.next].ty - d.ball.y) / d.frames;
  }
  ++d.step;
}

void Move(DiagramMarker& m) {
  m.x += m.dx;
  m.y += m.dy;
}

void MoveBall(PlayDiagram& d) {
  const DiagramMarker& to = d.player[d.next];
  if (d.passing) {
    Move(d.ball);
    if (std::abs(d.ball.x - to.x) <= kCaught && std::abs(d.ball.y - to.y) <= kCaught) {
      d.passing = false;
      d.holder = d.next;
    }
    return;
  }
  const DiagramMarker& holder = d.player[d.holder];
  d.ball.x = holder.x;
  d.ball.y = holder.y;
}

void Begin(PlayDiagram& d, const PLAYSTEP* steps) {
  const int width = d.width, height = d.height;
  const bool defence = d.defence;
  d = {};
  d.width = width;
  d.height = height;
  d.defence = defence;
  d.steps = steps;
  d.animating = true;
}

}  // namespace

const char* STRATEGY_OffensiveSetName(int set) {
  return kSets[std::clamp(set, 0, kOffensiveSets - 1)].name;
}
int STRATEGY_OffensivePlays(int set) { return kSets[std::clamp(set, 0, kOffensiveSets - 1)].plays; }
const char* STRATEGY_DefensiveSetName(int set) {
  return kDefenceNames[std::clamp(set, 0, kDefensiveChoices - 1)];
}

int STRATEGY_BuildChoices(bool defence, std::span<PlayChoice, kOffensiveChoices> choices) {
  int count = 0;
  const auto add = [&](int set, int play, const char* text) {
    PlayChoice& choice = choices[count++];
    choice.set = static_cast<uint8_t>(set);
    choice.play = static_cast<uint8_t>(play);
    TEXT_Format(choice.text, "%s", text);
  };
  if (defence) {
    for (int set = 0; set < kDefensiveChoices; ++set) add(set, 0, TEXT_Get(kDefenceNames[set]));
    return count;
  }
  for (int set = 0; set < kOffensiveSets; ++set) {
    const char* name = TEXT_Get(kSets[set].name);
    if (set >= kSetsWithChoice) {
      add(set, 1, name);
      continue;
    }
    add(set, 0, name);
    for (int play = 1; play <= kSets[set].plays; ++play) {
      char text[kChoiceTextSize];
      add(set, play, TEXT_Format(text, TEXT_Get("TXT_SETNAME_PLAYNUM"), name, play));
    }
  }
  return count;
}

int STRATEGY_FindChoice(bool defence, const ControllerSlot& slot, int n,
                        std::span<const PlayChoice> choices) {
  for (size_t i = 0; i < choices.size(); ++i) {
    const PlayChoice& choice = choices[i];
    if (defence ? choice.set == slot.DEFPLAY[n]
                : choice.set == slot.OFFPLAY[n] && choice.play == slot.PLAYNUM[n])
      return static_cast<int>(i);
  }
  return 0;
}

void STRATEGY_Assign(bool defence, ControllerSlot& slot, int n, const PlayChoice& choice) {
  if (defence) {
    slot.DEFPLAY[n] = choice.set;
    return;
  }
  slot.OFFPLAY[n] = choice.set;
  slot.PLAYNUM[n] = choice.play;
}

void STRATEGY_SetDefaults(int index, bool away) {
  ControllerSlot& slot = MATCHSETUP.slots[index];
  if (slot.USERID != kNoUser) return;
  std::copy(std::begin(kDefaultDefence), std::end(kDefaultDefence), slot.DEFPLAY);
  slot.OFFPLAY[0] = kPickAndRoll;
  slot.OFFPLAY[1] = kIsolation;
  slot.PLAYNUM[0] = slot.PLAYNUM[1] = 1;
  const SETEAM& team = away ? MATCHSETUP.away_team : MATCHSETUP.home_team;
  for (int i = 0; i < 6; ++i) {
    slot.OFFPLAY[2 + i] = static_cast<uint8_t>(team.MAINPLAY[i]);
    slot.PLAYNUM[2 + i] = static_cast<uint8_t>(team.SUBPLAY[i]);
  }
}

bool STRATEGY_Animates(bool defence, const PlayChoice& choice) {
  if (defence) return choice.set < kDefensiveSets;
  return choice.play != 0 && choice.set < kFirstDynamicSet;
}

void DIAGRAM_StartPlay(PlayDiagram& d, const OFFENSIVEPLAY& play) {
  d.defence = false;
  Begin(d, play.step);
  for (int p = 0; p < kPlayers; ++p) d.paths[p] = play.path[p];
}

void DIAGRAM_StartSet(PlayDiagram& d, const DEFENSIVESET& set) {
  d.defence = true;
  Begin(d, set.step);
  for (int p = 0; p < kPlayers; ++p) {
    d.paths[p] = set.defender[p];
    d.attackers[p] = set.attacker[p];
  }
}

void DIAGRAM_Stop(PlayDiagram& d) {
  const int width = d.width, height = d.height;
  d = {};
  d.width = width;
  d.height = height;
}

bool DIAGRAM_Tick(PlayDiagram& d) {
  if (!d.animating || !d.steps) return false;
  if (d.pause > 0) {
    --d.pause;
    return false;
  }
  if (d.frames > 0) {
    --d.frames;
  } else {
    BeginStep(d);
    if (d.pause > 0) return true;
  }
  if (d.frames > 0) {
    for (DiagramMarker& m : d.player) Move(m);
    if (d.defence)
      for (DiagramMarker& m : d.attacker) Move(m);
  }
  MoveBall(d);
  return true;
}
