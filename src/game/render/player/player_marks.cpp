#include "game/render/player/player_marks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

#include "game/base/network_game.h"
#include "game/base/text_table.h"
#include "game/render/player/player_pose.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/target.h"
#include "game/render/textures/texture_table.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"
#include "game/state/stat_line.h"
#include "game/state/switches.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

using namespace plrmarks;

namespace {

constexpr float kIndicatorHalf = 96;
constexpr float kLabelHeight = 100;
constexpr float kPulseTop = 0.25f;
constexpr int kBarUnits = 40;
constexpr int kHighWidth = 27, kMiddleWidth = 14;
constexpr uint32_t kBarBack = 0xB0000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kLabelBack = 0xC0000000;
constexpr int kLabelFont = kFontGame80;

enum StarIds : int { kNone, kPosition, kName, kNumber, kPositionNumberName, kUserName };

// The pass buttons' texts, by a team slot.
const char* g_buttons[4] = {"", "", "", ""};
constexpr const char* kButtonKeys[4] = {"GLOBALTXT_PIVOT", "GLOBALTXT_CROSSOVER", "GLOBALTXT_PASS",
                                        "GLOBALTXT_SHOOT"};
constexpr const char* kPositionKeys[5] = {"GLOBALTXT_C", "GLOBALTXT_PF", "GLOBALTXT_SF",
                                          "GLOBALTXT_SG", "GLOBALTXT_PG"};

float ScaleX() {
  const int width = DISPLAYINFO.screen_width;
  return width > 0 ? width / 640.0f : 1.0f;
}
float ScaleY() {
  const int height = DISPLAYINFO.screen_height;
  return height > 0 ? height / 480.0f : 1.0f;
}

const ACTOR* Player(int i) {
  const ACTOR* actor = ACTOR_Object(i);
  return actor && actor->slot < kFirstHiddenSlot ? actor : nullptr;
}

int ControllerOf(const ACTOR& actor) {
  return actor.user > 0 ? PLRMARK_LocalController(actor.user - 1) : kNoController;
}

bool SceneRuns() { return RENDER_SceneRunning(); }
bool InReplay() { return REPLAYDATA.transport != 0; }

// The side's user player, when he is this machine's.
bool LocalUserPlayer(int side) {
  const int player = PLRMARK_UserPlayer(side);
  const ACTOR* actor = player >= 0 ? ACTOR_Object(player) : nullptr;
  return actor && actor->user > 0 && PLRMARK_IsLocalUser(actor->user - 1);
}

// The player is in the hands of one of this machine's users.
bool InLocalHands(const ACTOR& actor) {
  return actor.user > 0 && actor.user <= kMatchUsers && PLRMARK_IsLocalUser(actor.user - 1);
}

bool HoldsBall(const ACTOR& actor) {
  for (const BALLREC& ball : BALLS)
    if (ball.holder >= 0 && ball.holder == actor.id) return true;
  return false;
}

// The team has a human on it, or this machine's user plays for it.
bool Followed(const ACTOR& actor, bool replay) {
  const int setting = DETAILSVARS.iddisplay;
  return setting == 2 || (setting == 1 && TEAMRECS[actor.side & 1].humancontrollers > 0) ||
         (!replay && LocalUserPlayer(actor.side & 1));
}

// Into the camera's space: the floor point of a court position, and `up` above it.
// A point beside the player's feet, in the renderer's axes, as the eye sees it.
VECTOR3 ViewPoint(const ACTOR& actor, float x, float z, float up) {
  const VIEW& view = View_Current();
  const int32_t feet[3] = {actor.renderpos[0], actor.renderpos[1], 0};
  const VECTOR3 world = RENDER_PointOfPosition(feet) + VECTOR3{x, up, z};
  return world * view.matrix + view.translation;
}

void Text(char* out, int size, const char* text) { std::snprintf(out, size_t(size), "%s", text); }

}  // namespace

int PLRMARK_BarWidth(int value) {
  const int clamped = std::clamp<int>(value, 0, kBarFull);
  return static_cast<int>(std::lround(double(clamped) * kBarUnits / kBarFull));
}

int PLRMARK_EnergyOnBar(int energy) {
  return std::clamp<int>(energy, 0, kEnergyFull) * kBarFull / kEnergyFull;
}

uint32_t PLRMARK_BarColour(int width, uint32_t high, uint32_t middle, uint32_t low) {
  return width >= kHighWidth ? high : width >= kMiddleWidth ? middle : low;
}

void PLRMARK_LoadButtonTexts() {
  for (int i = 0; i < 4; ++i) g_buttons[i] = TEXT_Get(kButtonKeys[i]);
}

void RENDER_PulseIndicator(int controller, int player) {
  if (controller < 0 || controller > kNoController) return;
  INDICATORPULSE& pulse = g_indicatorPulses[controller];
  const ACTOR* actor = Player(player);
  const int side = MATCHGLOBALS.team ? MATCHGLOBALS.team->side & 1 : 0;
  if (!actor || actor->streak[side] <= 2) {
    pulse.value = 0;
    return;
  }
  if (pulse.direction == 0) pulse.direction = 1;
  const float ticks = static_cast<float>(std::max<int>(MATCHGLOBALS.framelength, 1));
  pulse.value += static_cast<float>(pulse.direction) * ticks * 0.1f * kPulseTop;
  if (pulse.value >= kPulseTop) {
    pulse.value = kPulseTop;
    pulse.direction = -1;
  } else if (pulse.value <= 0) {
    pulse.value = 0;
    pulse.direction = 1;
  }
}

int PLRMARK_UserPlayer(int side) {
  for (int u = 0; u < kMatchUsers; ++u) {
    const USERREC& user = USERS[u];
    if (user.side != side || user.controlled < 0 || user.controlled >= kPlayers) continue;
    // A record that no user fills says nothing: the player must be his.
    const ACTOR* actor = ACTOR_Object(user.controlled);
    if (actor && actor->user == u + 1) return user.controlled;
  }
  return -1;
}

bool PLRMARK_IsLocalUser(int user) {
  if (!MP_IsActive()) return true;
  return MP_IsClient() ? user >= 4 : user < 4;
}

int PLRMARK_LocalController(int controller) {
  return MP_IsActive() && MP_IsClient() ? controller ^ 4 : controller;
}

void PLRMARK_ForgetMarks() {
  for (PLAYERMARK& mark : g_playerMarks) {
    mark.anchor[0] = mark.anchor[1] = kNoAnchor;
    mark.noindicator = true;
    mark.disc = mark.label = {};
  }
}

void RENDER_DrawIndicators() {
  PLRMARK_ForgetMarks();
  if (SceneRuns()) return;
  // The discs of the players in this machine's users' hands last, over any other that they meet.
  std::array<int, kPlayers> order;
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_partition(order, [](int i) {
    const ACTOR* actor = Player(i);
    return !actor || !InLocalHands(*actor);
  });
  for (const int i : order) {
    PLAYERMARK& mark = g_playerMarks[i];
    const ACTOR* actor = Player(i);
    if (!actor || actor->state >= kOffCourtState) continue;
    const int controller = ControllerOf(*actor);
    const bool holds = HoldsBall(*actor);
    const bool own = !GAMESETUP.threepoint && (controller != kNoController || holds);
    if (!own && !Followed(*actor, false)) continue;
    if (ViewPoint(*actor, 0, 0, 0).z <= 2) continue;
    mark.noindicator = false;
    const int shape =
        controller >= 4 && controller < kNoController ? (holds ? 1 : 0) : (holds ? 3 : 2);
    if (!GAMESETUP.practice) RENDER_PulseIndicator(controller, i);
    const float scale = 1 + g_indicatorPulses[controller].value;
    VECTOR3 corners[4];
    bool infront = true;
    for (int c = 0; c < 4; ++c) {
      const float x = (c == 1 || c == 2 ? kIndicatorHalf : -kIndicatorHalf) * scale;
      const float z = (c >= 2 ? kIndicatorHalf : -kIndicatorHalf) * scale;
      corners[c] = ViewPoint(*actor, x, z, 1);
      infront = infront && corners[c].z > 1;
    }
    const int colour = controller == kNoController ? 4 : controller % 4;
    // The software driver has a copy of each shape in each colour.
    DTEX_Texture* texture = g_indicatorTextures.indicators[shape][g_bSoftDriver ? colour : 0];
    if (infront && texture) {
      BRAXELVERTEX quad[4];
      mark.disc = {1e9f, 1e9f, -1e9f, -1e9f};
      for (int c = 0; c < 4; ++c) {
        float x, y, z, rhw;
        GEOM_projectpoint(corners[c], &x, &y, &z, &rhw, nullptr);
        quad[c] = RENDER_FlatVertex(x, y, 0);
        quad[c].z = z;
        quad[c].rhw = rhw;
        mark.disc = {std::min(mark.disc.left, x), std::min(mark.disc.top, y),
                     std::max(mark.disc.right, x), std::max(mark.disc.bottom, y)};
      }
      const uint32_t alpha = g_switches.cardkind != kCardUnknown ? 0xFFu : 0xC0u;
      RENDER_DrawColourQuad(texture, quad,
                            g_bSoftDriver ? 0xFFFFFFFFu : alpha << 24 | kColours[colour]);
    }
    float x, y;
    GEOM_projectpoint(ViewPoint(*actor, 0, 0, kLabelHeight), &x, &y, nullptr, nullptr, nullptr);
    mark.anchor[0] = x;
    mark.anchor[1] = y;
  }
}

bool PLRMARK_LabelText(int player, char* out, int size) {
  out[0] = '\0';
  const ACTOR* actor = Player(player);
  if (!actor) return false;
  int setting = DETAILSVARS.star_ids;
  if (GAMESETUP.threepoint && (setting == kPosition || setting == kPositionNumberName))
    setting = kNone;
  // A teammate of the side's user player is named, with the button that passes to him.
  const int userplayer = PLRMARK_UserPlayer(actor->side & 1);
  const ACTOR* user = userplayer >= 0 ? ACTOR_Object(userplayer) : nullptr;
  const bool teammate = user && user != actor && !InReplay();
  if (teammate && (setting == kNone || setting == kUserName)) setting = kName;
  const int position = std::clamp<int>(actor->rosterslot, 0, 11) < 5 ? actor->slot % 5 : -1;
  char number[8];
  std::snprintf(number, sizeof number, actor->number < 0 ? "00" : "%d", actor->number);
  const char* name = actor->player ? actor->player->NAME : actor->name;
  switch (setting) {
    case kPosition:
      if (position < 0) return false;
      Text(out, size, TEXT_Get(kPositionKeys[position]));
      break;
    case kPositionNumberName:
      std::snprintf(out, size_t(size), "%s %s %.39s",
                    position >= 0 ? TEXT_Get(kPositionKeys[position]) : "", number, name);
      break;
    case kName: std::snprintf(out, size_t(size), "%.39s", name); break;
    case kNumber: Text(out, size, number); break;
    case kUserName:
      if (actor->user <= 0 || actor->user > kMatchUsers) return false;
      std::snprintf(out, size_t(size), "%.19s", USERS[actor->user - 1].name);
      break;
    default: return false;
  }
  // A network game gives the hint only when its options allow it, which no option does yet.
  if (teammate && out[0] && !MP_IsActive()) {
    const int slot = actor->slot % 5;
    const int button = slot == 4 ? user->slot % 5 : slot;
    if (button >= 0 && button < 4) {
      const size_t length = std::strlen(out);
      std::snprintf(out + length, size_t(size) - length, " - %s", g_buttons[button]);
    }
  }
  return out[0] != '\0';
}

void RENDER_DrawBar(int value, float x, float y, uint32_t high, uint32_t middle, uint32_t low) {
  const int width = PLRMARK_BarWidth(value);
  if (width <= 0) return;
  const float sx = ScaleX(), sy = ScaleY();
  RENDER_DrawRect(x - 20 * sx, y, static_cast<float>(width) * sx, 2 * sy,
                  PLRMARK_BarColour(width, high, middle, low));
}

void RENDER_DrawFatigueBars(float x, float y, int player) {
  const ACTOR* actor = Player(player);
  if (!actor) return;
  const float sx = ScaleX(), sy = ScaleY();
  RENDER_DrawRect(x - 21 * sx, y, 42 * sx, 7 * sy, kBarBack);
  RENDER_DrawBar(PLRMARK_EnergyOnBar(actor->energy), x, y + 1, 0xFF00C800, 0xFFFFF000, 0xFFFF0000);
  // The turbo bar is all white while he holds turbo and has some left.
  if (actor->flags & kActorTurbo && actor->meter2 > 0)
    RENDER_DrawBar(actor->meter2, x, y + 1 + 3 * sy, kWhite, kWhite, kWhite);
  else
    RENDER_DrawBar(actor->meter2, x, y + 1 + 3 * sy, 0xFF0000C8, 0xFF8000FF, 0xFFFF00FF);
}

namespace {
bool g_labelsHeld = false;
}  // namespace

void PLRMARK_HoldLabels(bool held) { g_labelsHeld = held; }

namespace {

// A label of the frame, laid out before any is drawn.
struct Tag {
  int player;
  char text[64];
  int width;         // the text's, in pixels; 0 for bars alone
  float top;         // the text's top where the player's anchor puts it
  float shift;       // moved by so much to be clear of the others
  float nudge;       // and by so much across, to keep within the picture
  int rank;          // 0 in this machine's hands, 1 a user's or the ball's, 2 the others
  int64_t fromball;  // the square of his distance from the ball on the floor
};

// Where a label's parts lie: the text's left edge and the bars' top, and the box of the whole.
struct TagPlace {
  float left, bars;
  SCREENBOX box;
};

// What the label pass knows of every label: the scale, whether the bars are drawn, and how far
// the font's letters reach above and below the top of a text (its descenders below the dark
// box under the text).
struct TagLook {
  float sx, sy;
  bool bars;
  float rise, drop;

  TagPlace Place(const Tag& tag) const {
    const float x = g_playerMarks[tag.player].anchor[0] + tag.nudge;
    const float top = tag.top + tag.shift;
    TagPlace place = {x - static_cast<float>(tag.width) / 2, top + 10 * sy, {x, 0, x, 0}};
    if (tag.width > 0) {
      place.bars = std::max(place.bars, top + drop + 1);
      place.box = {place.left, top + std::min(rise, 0.0f), place.left + 1 + float(tag.width),
                   std::max(top + 1 + 9 * sy, top + drop)};
    } else {
      place.box.top = place.box.bottom = place.bars;
    }
    if (bars)
      place.box = {std::min(place.box.left, x - 21 * sx), place.box.top,
                   std::max(place.box.right, x + 21 * sx), place.bars + 7 * sy};
    return place;
  }
};

const BALLREC* Ball() {
  for (const BALLREC& ball : BALLS)
    if (ball.actor) return &ball;
  return nullptr;
}

int64_t FromBall(const ACTOR& actor) {
  const BALLREC* ball = Ball();
  if (!ball) return 0;
  const int64_t dx = (actor.pos[0] - ball->actor->pos[0]) >> 8;
  const int64_t dy = (actor.pos[1] - ball->actor->pos[1]) >> 8;
  return dx * dx + dy * dy;
}

// A box with a margin round it.
SCREENBOX Grown(const SCREENBOX& box, float across, float down) {
  return {box.left - across, box.top - down, box.right + across, box.bottom + down};
}

// The shift nearest nought that keeps the label clear of every box taken, with a gap between
// them so that no two read as one; false when there is none within reach of the player, which the
// label of a player in this machine's hands always has: his is also kept inside the picture. A
// tie goes down, away from the player's body.
bool FindRoom(Tag& tag, std::vector<SCREENBOX> taken, const TagLook& look) {
  const float reach = tag.rank == 0 ? 1e9f : 48 * look.sy;
  const float across = 8 * look.sx, down = 1 * look.sy;  // wider than a space
  if (tag.rank == 0) {
    const SCREENBOX box = look.Place(tag).box;
    const float width = 640 * look.sx, height = 480 * look.sy;
    const float left = across - box.left, right = width - across - box.right;
    tag.nudge = left > right ? (left + right) / 2 : std::clamp(0.0f, left, right);
    // Above and below the picture, as boxes that the label keeps clear of.
    taken.push_back({-1e9f, -1e9f, 1e9f, 0});
    taken.push_back({-1e9f, height, 1e9f, 1e9f});
  }
  const SCREENBOX home = Grown(look.Place(tag).box, across, down);
  std::vector<float> shifts = {0};
  for (const SCREENBOX& box : taken) {
    if (box.Empty() || box.right <= home.left || home.right <= box.left) continue;
    shifts.push_back(box.bottom - home.top);
    shifts.push_back(box.top - home.bottom);
  }
  std::ranges::sort(shifts, [](float a, float b) {
    return std::abs(a) != std::abs(b) ? std::abs(a) < std::abs(b) : a > b;
  });
  for (const float shift : shifts) {
    if (std::abs(shift) > reach) break;
    tag.shift = shift;
    const SCREENBOX box = Grown(look.Place(tag).box, across, down);
    if (std::ranges::none_of(taken, [&](const SCREENBOX& other) { return box.Overlaps(other); }))
      return true;
  }
  tag.shift = 0;
  return false;
}

}  // namespace

void RENDER_DrawLabels() {
  if (g_labelsHeld || SceneRuns()) return;
  TagLook look = {ScaleX(), ScaleY(), DETAILSVARS.fatigueind && !GAMESETUP.practice, 0, 0};
  std::vector<Tag> tags;
  for (int i = 0; i < kPlayers; ++i) {
    const PLAYERMARK& mark = g_playerMarks[i];
    const ACTOR* actor = Player(i);
    if (!actor || mark.anchor[0] == kNoAnchor) continue;
    const bool holds = HoldsBall(*actor);
    if (!holds && ControllerOf(*actor) == kNoController && !Followed(*actor, InReplay())) continue;
    Tag& tag = tags.emplace_back();
    tag.player = i;
    tag.top = mark.anchor[1] + static_cast<float>((DETAILSVARS.resolution == 2) + 11) * look.sy;
    tag.shift = tag.nudge = 0;
    tag.rank = InLocalHands(*actor) ? 0 : holds || ControllerOf(*actor) != kNoController ? 1 : 2;
    tag.fromball = FromBall(*actor);
    tag.width = 0;
    if (!PLRMARK_LabelText(i, tag.text, sizeof tag.text)) tag.text[0] = '\0';
    if (!look.bars && !tag.text[0]) tags.pop_back();
  }
  if (tags.empty()) return;
  FONT_Select(kLabelFont);
  FONT_SetColour(0xFFFFFFFF);
  FONT_SetScale(look.sx, look.sy);
  int rise = 0, height = 0;
  FONT_MeasureTextEx("Bgjy", nullptr, &rise, nullptr, &height);
  look.rise = static_cast<float>(rise);
  look.drop = static_cast<float>(rise + height);
  for (Tag& tag : tags)
    if (tag.text[0]) FONT_MeasureText(tag.text, nullptr, nullptr, &tag.width, nullptr);
  std::ranges::stable_sort(tags, [](const Tag& a, const Tag& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.fromball < b.fromball;
  });
  // Nothing covers the disc of a player in this machine's hands.
  std::vector<SCREENBOX> taken;
  for (int i = 0; i < kPlayers; ++i) {
    const ACTOR* actor = Player(i);
    if (actor && InLocalHands(*actor)) taken.push_back(g_playerMarks[i].disc);
  }
  std::vector<const Tag*> shown;
  for (Tag& tag : tags) {
    if (!FindRoom(tag, taken, look)) continue;
    taken.push_back(look.Place(tag).box);
    shown.push_back(&tag);
  }
  // The most wanted last, on top.
  for (auto at = shown.rbegin(); at != shown.rend(); ++at) {
    const Tag& tag = **at;
    const TagPlace place = look.Place(tag);
    PLAYERMARK& mark = g_playerMarks[tag.player];
    mark.label = place.box;
    const float top = tag.top + tag.shift;
    if (tag.width > 0) {
      RENDER_DrawRect(place.left + 1, top + 1, static_cast<float>(tag.width), 9 * look.sy,
                      kLabelBack);
      FONT_PrintAt(static_cast<int>(place.left), static_cast<int>(top), tag.text);
    }
    if (look.bars) RENDER_DrawFatigueBars(mark.anchor[0] + tag.nudge, place.bars, tag.player);
  }
  FONT_SetScale(1, 1);
}
