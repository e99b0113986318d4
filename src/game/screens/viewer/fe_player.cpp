#include "game/screens/viewer/fe_player.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/animation/animation.h"
#include "game/animation/clip_numbers.h"
#include "game/base/screen.h"
#include "game/frontend/scene_info.h"
#include "game/frontend/screen_switch.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/render/player/player_draw.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_pose.h"
#include "game/render/renderer.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/viewer/create_player_preview.h"
#include "game/screens/viewer/portrait_figures.h"
#include "game/state/actor.h"
#include "game/state/details.h"
#include "game/state/random.h"
#include "game/state/screen_id.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/timing/timer.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

using namespace feplayer;

namespace {

constexpr int kShowcaseFace = 350;  // marks the credits' player as chosen
constexpr int kShownHeight = 77, kShownWeight = 235, kShownBuild = 5;
constexpr int kMostDoubleTicks = 60;
constexpr float kFadeStep = 0.02f, kCrossFadeStep = 0.01f;
constexpr int kFirstHold = 240, kScreenHold = 180, kShowcaseHold = 500, kTeamHold = 300;
constexpr int kCreditsFacing = 256, kTeamFacing = 200;
constexpr int kTeamShown = 5;
constexpr int kPoseFace = 66;
constexpr int kFaceBlendLength = 50;
constexpr int kQueueStart = 30;
// A player whom nothing dresses gives way to another; so many times at most, so that a league
// without a dressable player does not hold the front end.
constexpr int kMostRetries = 8;

// The columns of a screen's row of the background's table.
enum Column : int {
  kLastPosition = 0,
  kHoldSeconds = 1,
  kPoseClip = 6,
  kBodyKey = 11,
  kBodyFraction = 21,
  kPoseValue0 = 31,
  kPoseValue1 = 36,
  kFacing = 41,
  kFaceKey = 51,
  kTurns = 61,
};

struct VIEWER {
  std::array<FEPLAYER, kSlots> slots{};
  std::array<ACTOR, kSlots> actors{};
  std::vector<SEPLAYER> templates;
  int control = 0;
  bool crossfadepending = false;
  uint32_t stamp = 0;
  bool running = false;
  int screen = -1;  // where the figure was last posed
  // The champions' screen: its players' faces, the showcase player and where the cycle is.
  std::array<int, kTeamShown> showcase{};
  SEPLAYER showcaseplayer{};
  int showcasecycle = 0;
  int showcaseindex = 0;
  bool showcaseflag = false;  // the credits' showcase has reached its second clip
  std::vector<SEPLAYER> champions;
  int32_t lastkey = 0;
};
VIEWER g_viewer;

// A screen was entered: what SCREEN_Set asks of the figure, applied on the game thread.
enum ScreenRequest : int { kNoRequest, kRequestHold, kRequestCrossFade };
std::atomic<int> g_screenRequest = kNoRequest;

FEPLAYER* SlotOf(int slot) {
  const int i = slot - kFirstSlot;
  return i >= 0 && i < kSlots ? &g_viewer.slots[size_t(i)] : nullptr;
}

ACTOR* ActorOf(int slot) {
  const int i = slot - kFirstSlot;
  return i >= 0 && i < kSlots ? &g_viewer.actors[size_t(i)] : nullptr;
}

int Random16() { return static_cast<uint16_t>(RAND_Next()); }

int Column(int c) { return FEBG_Column(c); }
int LastPosition() { return std::max(Column(kLastPosition), 0); }
// Of a column of two 16-bit values, the half of the variant.
int Half(int c, int variant) {
  const auto value = static_cast<uint32_t>(Column(c));
  return static_cast<int16_t>(variant ? value >> 16 : value & 0xFFFF);
}

void SetHeadings(ACTOR* actor, int facing) {
  for (int16_t& heading : actor->heading) heading = static_cast<int16_t>(facing);
  actor->angle[0] = static_cast<int16_t>(facing & 0x3FF);
}

void ClearMotion(ACTOR* actor) {
  actor->motion[0] = actor->motion[1] = actor->motion[2] = 0;
  actor->motionturn = 0;
}

// The templates come from the league's players, spread over its table, when nobody has set them.
void FillTemplates() {
  if (!g_viewer.templates.empty()) return;
  std::vector<SEPLAYER> all;
  league::ForEveryPlayer([&](league::Table&) {
    SEPLAYER player;
    se_playr_read_record(&player);
    if (!player.ISHIDDEN && player.PLAYERPKG[0]) all.push_back(player);
  });
  if (all.empty()) return;
  const size_t step = std::max<size_t>(all.size() / kTemplates, 1);
  for (size_t i = 0; i < all.size() && g_viewer.templates.size() < size_t(kTemplates); i += step)
    g_viewer.templates.push_back(all[i]);
}

void ReadTeam(FEPLAYER* figure) {
  figure->team = {};
  if (se_teams_seek(figure->info.TEAM) == 0) se_teams_read(&figure->team, 1);
}

void SetShownBuild(FEPLAYER* figure) {
  figure->info.HEIGHT = kShownHeight;
  figure->info.WEIGHT = kShownWeight;
  figure->info.BODYTYPE = kShownBuild;
}

// The model's scale and the actor's height, from the player's build class and height.
void ApplyBuild(int slot) {
  const FEPLAYER* figure = SlotOf(slot);
  ACTOR* actor = ActorOf(slot);
  if (!figure || !actor) return;
  const int build = std::clamp<int>(figure->info.BODYTYPE, 1, 7);
  PLAYERSLOT& draw = g_playerSlots[slot];
  draw.bodyscale[0] = draw.bodyscale[1] = FEPLAYER_ScaleAcross(build);
  draw.handscale = FEPLAYER_ScaleUp(build);
  const int32_t height = FEPLAYER_HeightFactor(figure->info.HEIGHT);
  actor->heightfactor = static_cast<uint16_t>(height);
  actor->sizefactor = height;
  actor->weight = figure->info.WEIGHT;
}

void ResetActor(int slot) {
  ACTOR* actor = ActorOf(slot);
  *actor = {};
  actor->id = static_cast<int16_t>(slot);
  actor->slot = static_cast<int16_t>(slot);
  actor->kind = kActorPlayer;
  actor->cliprate = 208 + (Random16() & 127);
  actor->trackyaw = actor->trackpitch = kNoTracking;
  actor->player = &SlotOf(slot)->info;
  ANIM_Reset(actor);
}

// The screen's pose at the figure's position, from the row of the background's table.
void Pose(int slot) {
  FEPLAYER* figure = SlotOf(slot);
  ACTOR* actor = ActorOf(slot);
  const int p = std::clamp(figure->position, 0, 4);
  const bool crossfade = figure->state == kCrossFade;
  const int v = figure->state >= kFadeIn ? 0 : figure->variant;
  const float w = 1 - figure->fade;
  actor->mirror = 0;
  const int clipindex = Column(kPoseClip + p);
  const int clip = clipindex >= 0 && clipindex < int(FE_POSECLIPS.size())
                       ? FE_POSECLIPS[size_t(clipindex)]
                       : clip::kFrontEndStand;
  ANIM_SetBody(actor, clip, 1);
  int key, blendkey, weight;
  if (crossfade) {
    const float a = float(Column(kBodyKey + 2 * p)) + float(Column(kBodyFraction + 2 * p)) / 255;
    const float b =
        float(Column(kBodyKey + 2 * p + 1)) + float(Column(kBodyFraction + 2 * p + 1)) / 255;
    const float t = a + (b - a) * w;
    if (a <= b) {
      key = static_cast<int>(t);
      blendkey = key + 1;
      weight = static_cast<int>(std::lround((t - float(key)) * 255));
    } else {
      key = static_cast<int>(t) + (figure->fade < 1 ? 1 : 0);
      blendkey = key - 1;
      weight = static_cast<int>(std::lround((float(key) - t) * 255));
    }
  } else {
    key = Column(kBodyKey + 2 * p + v) & 0xFFFF;
    blendkey = key + 1;
    weight = Column(kBodyFraction + 2 * p + v);
  }
  for (int c : {kChannelLower, kChannelUpper}) {
    ANIMCHANNEL& ch = actor->channel[c];
    ch.key = key << 16;
    ch.blendclip = ch.clip;
    ch.blendkey = blendkey << 16;
    ch.blendweight = std::clamp(weight, 0, 255) * 65536 / 255;
    ch.blendlength = 0;
  }
  ANIM_SetFace(actor, kPoseFace, 1);
  ANIMCHANNEL& face = actor->channel[kChannelFace];
  face.key = Column(kFaceKey + 2 * p + (crossfade ? 0 : v)) << 16;
  if (crossfade) {
    face.blendclip = face.clip;
    face.blendkey = Column(kFaceKey + 2 * p + 1) << 16;
    face.blendweight = static_cast<int>(w * 255) * 65536 / 255;
  }
  ClearMotion(actor);
  const auto between = [&](int c) {
    if (!crossfade) return Half(c, v);
    const int from = Half(c, 0), to = Half(c, 1);
    return static_cast<int>(float(from) + float(to - from) * w);
  };
  int facing = between(kFacing);
  if (Column(kTurns + p) == 1) facing += static_cast<int>(g_viewer.stamp);
  SetHeadings(actor, facing);
  actor->posevalue[0] = static_cast<int16_t>(between(kPoseValue0));
  actor->posevalue[1] = static_cast<int16_t>(between(kPoseValue1));
  actor->posevalue[2] = 13;
  actor->posevalue[3] = actor->posevalue[4] = 513;
  actor->posevalue[5] = 0;
  ANIM_BuildPose(actor);
}

void NoteBackgroundPlayer() {
  const FEPLAYER& figure = g_viewer.slots[0];
  g_backgroundPlayer.state = figure.state;
  g_backgroundPlayer.position = figure.position;
  g_backgroundPlayer.variant = figure.variant;
  g_backgroundPlayer.previousvariant = figure.previousvariant;
  g_backgroundPlayer.fade = figure.fade;
  g_backgroundPlayer.upperclip = g_viewer.actors[0].channel[kChannelUpper].clip;
}

void FEPLAYER_ChooseNext(int slot) {
  FEPLAYER* figure = SlotOf(slot);
  figure->pendingstate =
      figure->pendingnext == kCrossFade ? Random16() % 3 + kFadeOut : (Random16() & 3) + 1;
  figure->pendingnext = figure->pendingstate == kCrossFade ? kCrossFade : Random16() % 3 + kFadeIn;
  figure->hold = 60 * Column(kHoldSeconds + std::clamp(figure->position, 0, 4));
  (void)Random16();
  FEPLAYER_Load(kFirstSlot);
  if (figure->pendingstate == kCrossFade) {
    (void)Random16();
    FEPLAYER_Load(kFirstSlot + 1);
    for (int s = kFirstSlot; s < kFirstSlot + kSlots; ++s) SetShownBuild(SlotOf(s));
  }
}

// The credits: one player goes through the showcase clips, fading out after them until the
// screen starts them again.
void Credits(int n) {
  FEPLAYER* figure = SlotOf(kFirstSlot);
  ACTOR* actor = ActorOf(kFirstSlot);
  if (figure->info.FACE != kShowcaseFace % 256 || !figure->dressed) {
    figure->texturestep = -1;
    FEPLAYER_Load(kFirstSlot);
    FEPLAYER_Build(kFirstSlot);
    figure->info.FACE = kShowcaseFace % 256;
  }
  SetHeadings(actor, kCreditsFacing);
  ClearMotion(actor);
  for (int i = 0; i < n; ++i) {
    ANIM_BuildPose(actor);
    const int body = actor->channel[kChannelLower].clip;
    if (body == clip::kShowcaseFirst + 1) g_viewer.showcaseflag = true;
    if (body == clip::kShowcaseFirst && g_viewer.showcaseflag) figure->state = kFadeOut;
    ANIM_UpdateIdle(actor);
  }
  if (figure->state == kFadeOut) figure->fade = std::max(figure->fade - float(n) * kFadeStep, 0.f);
  if (figure->state == kFadeIn) figure->fade += float(n) * kFadeStep;
  if (figure->fade >= 1) {
    figure->fade = 1;
    if (figure->state == kFadeIn) {
      figure->state = kHold;
      figure->hold = kShowcaseHold;
    }
  }
}

// The upper channel's end: the face follows the showcase's sequence.
void ShowcaseFaceCallback(ACTOR* actor, int channel) {
  if (channel != kChannelUpper || ANIM_QueueLenFace(actor) > 0) return;
  const int i = g_viewer.showcaseindex;
  const int next =
      actor->channel[kChannelUpper].queuelength > 0 ? actor->channel[kChannelUpper].queue[0] : -1;
  const bool second = next != clip::kShowcaseIdle && next != -1;
  ANIM_BlendFace(actor, FE_SHOWCASEFACE[size_t(i + (second ? 1 : 0))], kFaceBlendLength);
  actor->channel[kChannelUpper].onend = ShowcaseFaceCallback;
}

// The champions' first players in their roster order.
void ReadChampions() {
  const SETEAM& team = VICTORY_Champion();
  g_viewer.champions.clear();
  g_viewer.showcase.fill(0);
  // The filter answers kDbEof when the row that was current is not one of the team's: that is
  // no failure.
  if (se_playr_filter("TEAM = %d", team.TEAMNUM) < 0) return;
  se_playr_sort(kSeasonLevel, kPlayersByRosterPlace, 0);
  const int count = std::min(se_playr_count(1), kTeamShown);
  for (int n = 1; n <= count && se_playr_goto_nth(n) == 0; ++n) {
    SEPLAYER player;
    se_playr_read_record(&player);
    g_viewer.showcase[size_t(n - 1)] = player.FACE;
    g_viewer.champions.push_back(player);
  }
  if (!g_viewer.champions.empty()) g_viewer.showcaseplayer = g_viewer.champions[0];
  se_playr_filter(nullptr);
}

// Slot 8 takes the champion of the cycle, or a template when the team has none.
void LoadChampion() {
  FEPLAYER* figure = SlotOf(kFirstSlot);
  if (g_viewer.champions.empty()) return FEPLAYER_Load(kFirstSlot);
  figure->info = g_viewer.champions[size_t(g_viewer.showcasecycle) % g_viewer.champions.size()];
  ReadTeam(figure);
  SetShownBuild(figure);
}

// A clip that loops has played once when its key comes round again.
bool BodyPlayed(const ACTOR& actor) {
  const int32_t key = actor.channel[kChannelLower].key;
  const bool wrapped = key < std::exchange(g_viewer.lastkey, key);
  return ANIM_QueueLenBody(&actor) == 0 && (ANIM_BodyDone(&actor) || wrapped);
}

// The champions' screen: their players one after another, each playing the showcase's moves.
void Champions(int n) {
  FEPLAYER* figure = SlotOf(kFirstSlot);
  ACTOR* actor = ActorOf(kFirstSlot);
  if (g_viewer.showcase[0] == -1) {
    ReadChampions();
    figure->texturestep = -1;
    g_viewer.showcasecycle = 0;
    LoadChampion();
    FEPLAYER_Build(kFirstSlot);
    g_viewer.showcasecycle = 1;
    figure->hold = kShowcaseHold;
    figure->fade = 0;
    figure->state = kFadeIn;
  }
  SetHeadings(actor, kTeamFacing);
  ClearMotion(actor);
  for (int t = 0; t < n; ++t) {
    ANIM_BuildPose(actor);
    if (BodyPlayed(*actor)) {
      ClearMotion(actor);
      int& i = g_viewer.showcaseindex;
      i = (i + 3) % int(FE_SHOWCASEBODY.size());
      ANIM_SetBody(actor, FE_SHOWCASEBODY[size_t(i)], 1);
      // The idle between two moves plays once, whether or not its clip loops.
      for (int c : {kChannelLower, kChannelUpper}) actor->channel[c].looping = 0;
      ANIM_QueueBody(actor, FE_SHOWCASEBODY[size_t(i + 1)], kQueueStart);
      ANIM_QueueBody(actor, FE_SHOWCASEBODY[size_t(i + 2)], kQueueStart);
      actor->channel[kChannelUpper].onend = ShowcaseFaceCallback;
      g_viewer.lastkey = 0;
      ANIM_BuildPose(actor);
    }
    ANIM_UpdateIdle(actor);
  }
  if (figure->state == kFadeOut) figure->fade -= float(n) * kFadeStep;
  if (figure->state == kFadeIn) figure->fade += float(n) * kFadeStep;
  if (figure->state == kHold) figure->hold = std::max(figure->hold - n, 0);
  if (figure->fade <= 0) {
    figure->fade = 0;
    figure->state = kFadeIn;
    LoadChampion();
    g_viewer.showcaseplayer = figure->info;
    FEPLAYER_Build(kFirstSlot);
  } else if (figure->fade >= 1) {
    figure->fade = 1;
    figure->state = kHold;
    if (figure->hold == 0) {
      figure->hold = kTeamHold;
      g_viewer.showcasecycle = (g_viewer.showcasecycle + 1) % kTeamShown;
      figure->state = kFadeOut;
    }
  }
}

void Transitions(int n) {
  FEPLAYER* figure = SlotOf(kFirstSlot);
  switch (figure->state) {
    case kHold: figure->hold = std::max(figure->hold - n, 0); break;
    case kCrossFade:
      figure->fade -= float(n) * kCrossFadeStep;
      if (figure->fade > 0) {
        SetShownBuild(figure);
        ApplyBuild(kFirstSlot);
      }
      break;
    case kFadeOut:
    case kShatterOut:
    case kFlickerOut:
    case kShatterOut2: figure->fade -= float(n) * kFadeStep; break;
    case kFadeIn:
    case kShatterIn:
    case kFlickerIn:
    case kShatterIn2: figure->fade += float(n) * kFadeStep; break;
    default: ERROR_report("ERROR - Process_FEPlayer - unknown FE_Plyr_Transition\n");
  }
  if (figure->fade <= 0 && figure->state < kFadeIn) {
    figure->fade = 0;
    figure->state = figure->nextstate;
    figure->previousvariant = figure->variant;
    if (figure->state == kCrossFade) {
      PLRMODEL_SwapFigures(kFirstSlot, kFirstSlot + 1);
      std::swap(figure->info, g_viewer.slots[1].info);
      std::swap(figure->team, g_viewer.slots[1].team);
      std::swap(figure->dressed, g_viewer.slots[1].dressed);
      figure->texturestep = -1;
      g_viewer.crossfadepending = false;
      figure->variant = 1;
      figure->fade = 1;
    } else {
      FEPLAYER_Build(kFirstSlot);
      figure->position = FEPLAYER_GetNextPosition(kFirstSlot);
      figure->variant = 0;
    }
  }
  const bool settled =
      figure->state == kHold || figure->state == kCrossFade || figure->state >= kFadeIn;
  if (figure->fade >= 1 && !g_viewer.crossfadepending && settled) {
    figure->fade = 1;
    if (figure->state != kHold) {
      figure->state = kHold;
      FEPLAYER_ChooseNext(kFirstSlot);
    }
    if (figure->hold == 0 && figure->state == kHold) {
      figure->state = figure->pendingstate;
      figure->nextstate = figure->pendingnext;
      if (figure->state == kCrossFade) {
        FEPLAYER_Build(kFirstSlot + 1);
        g_viewer.crossfadepending = true;
      }
    }
  }
}

void TakeActorPlaces() {
  for (int i = 0; i < kSlots; ++i) g_frontEndFigures[i] = &g_viewer.actors[size_t(i)];
}

void GiveActorPlacesBack() {
  for (ACTOR*& figure : g_frontEndFigures) figure = nullptr;
}

// Any thread.
void OnScreenSet(int left) {
  const bool creation = left == kScreenCreatePlayer || left == kScreenEditPlayer;
  g_screenRequest = creation ? kRequestCrossFade : kRequestHold;
}

void Start() {
  FEPLAYER_Init();
  CREATEPLAYER_Start();
  PORTRAITFIGURES_Start();
}
void Stop() {
  PORTRAITFIGURES_Stop();
  CREATEPLAYER_Stop();
  FEPLAYER_FreeAll();
}
int Frame() {
  if (!g_viewer.running) return -1;
  const int slot = CREATEPLAYER_Update();
  if (slot < 0) return slot;
  PlayerModel_BindSlots();
  // On the creation's screens the figure keeps the build of the player being made.
  const int screen = SCREEN_GetCurrent();
  if (screen != kScreenCreatePlayer && screen != kScreenEditPlayer) ApplyBuild(slot);
  return slot;
}

constexpr RENDERFIGURE kFigureCalls = {Start, Stop, Frame};

// Dresses the slot's figure as its player, and reports by the slot each of his files that he got
// none of. False when nothing could be painted, or when a league player got no head.
bool Dress(int slot) {
  FEPLAYER* figure = SlotOf(slot);
  FIGURELOADS loads;
  figure->dressed = PLRMODEL_DressFigure(slot, figure->info, figure->team, &loads);
  struct Part {
    LoadFault fault;
    const char* not_retrieved;
    const char* not_unpacked;
  };
  // A created player's face and head are his own making, and are no load of the viewer's.
  const bool created = figure->info.ISCREATED;
  const Part parts[] = {
      {created ? LoadFault::kNone : loads.face, "Couldn't Retrieve Face Texture of Player %d\n",
       "Can't Unpack Data for Face Texture of Player %d\n"},
      {created ? LoadFault::kNone : loads.head, "Couldn't Retrieve UniqueHead of Player %d\n",
       "Can't Unpack Data for Unique Head of Player %d\n"},
      {loads.team, "Couldn't Retrieve Team Texture of Player %d\n",
       "Can't Unpack Data for Team Texture of Player %d\n"}};
  for (const Part& part : parts)
    if (part.fault != LoadFault::kNone)
      DEBUG_printf(part.fault == LoadFault::kNotRetrieved ? part.not_retrieved : part.not_unpacked,
                   slot);
  return figure->dressed && loads.head == LoadFault::kNone;
}

}  // namespace

void FEPLAYER_Register() {
  RENDER_SetFrontEndFigure(&kFigureCalls);
  FE_SetScreenSetHook(OnScreenSet);
  g_figureEffects = {FEPLAYER_SetAlpha,      FEPLAYER_DrawEffect, FEPLAYER_IsTranslucent,
                     FEPLAYER_GetState,      FEPLAYER_GetAlpha,   FEPLAYER_SetPart,
                     FEPLAYER_DrawCrossFade, FEPLAYER_BallVisible};
  PORTRAITFIGURES_Register();
}

void FEPLAYER_SetTemplates(const SEPLAYER* players, int count) {
  g_viewer.templates.assign(players, players + std::clamp(count, 0, kTemplates));
}

void FEPLAYER_Init() {
  // Over a match the actors 32 and 33 are the away side's last two players, and the bank is the
  // match's: the screens over it show no player of the viewer's.
  if (g_bInMatch) return;
  TakeActorPlaces();
  FillTemplates();
  for (int slot = kFirstSlot; slot < kFirstSlot + kSlots; ++slot) {
    FEPLAYER& figure = *SlotOf(slot);
    figure = {};
    figure.fade = 1;
    figure.state = figure.nextstate = kHold;
    figure.pendingstate = kFadeOut;
    figure.pendingnext = kFadeIn;
    figure.hold = kFirstHold;
    figure.texturestep = -1;
    ResetActor(slot);
  }
  g_viewer.running = true;
  g_viewer.stamp = TIMER_ticks() / 2;
  for (int slot = kFirstSlot; slot < kFirstSlot + kSlots; ++slot) {
    if (!g_viewer.templates.empty()) SlotOf(slot)->info = g_viewer.templates[0];
    ReadTeam(SlotOf(slot));
    SetShownBuild(SlotOf(slot));
    FEPLAYER_Build(slot);
  }
  FEPLAYER_PoseForScreen();
}

void FEPLAYER_FreeAll() {
  if (!g_viewer.running) return;
  g_viewer.running = false;
  PLRMODEL_FreeFigures();
  for (FEPLAYER& figure : g_viewer.slots) figure.dressed = false;
  GiveActorPlacesBack();
}

void FEPLAYER_RebuildTextures() {
  for (int slot = kFirstSlot; slot < kFirstSlot + kSlots; ++slot) {
    FEPLAYER_SetTextureStep(slot, -1);
    FEPLAYER_Build(slot);
  }
}

void FEPLAYER_Load(int slot) {
  FEPLAYER* figure = SlotOf(slot);
  ASSERT((slot - kFirstSlot >= 0) && (slot - kFirstSlot < kSlots));
  if (!figure || g_viewer.templates.empty()) return;
  figure->info = g_viewer.templates[size_t(Random16()) % g_viewer.templates.size()];
  ReadTeam(figure);
  SetShownBuild(figure);
  figure->texturestep = 0;
}

void FEPLAYER_Build(int slot) {
  FEPLAYER* figure = SlotOf(slot);
  if (!figure || !g_viewer.running) return;
  // Another player, while one cannot be painted or gets no head; the last keeps what he got.
  for (int retry = 0; !Dress(slot) && retry < kMostRetries; ++retry) {
    figure->texturestep = -1;
    FEPLAYER_Load(slot);
  }
  ApplyBuild(slot);
  figure->texturestep = -1;
}

int Process_FEPlayer() {
  if (g_viewer.control == kControlPaused || !g_viewer.running) return -1;
  const uint32_t now = TIMER_ticks() / 2;
  const int n = static_cast<int>(now - g_viewer.stamp);
  g_viewer.stamp = now;
  if (n < 0 || n > kMostDoubleTicks) return SlotOf(kFirstSlot)->dressed ? kFirstSlot : -1;
  if (const int request = g_screenRequest.exchange(kNoRequest); request != kNoRequest)
    FEPLAYER_OnScreenSet(request == kRequestCrossFade);
  const int screen = SCREEN_GetCurrent();
  if (std::exchange(g_viewer.screen, screen) != screen) FEPLAYER_PoseForScreen();
  if (screen == kScreenCredits) {
    Credits(n);
  } else if (screen == kScreenVictory) {
    Champions(n);
  } else {
    if (!FEBG_ScreenHasPlayer()) return -1;
    // On the creation's screens the figure is the player being made, and on the player of the
    // game's the chosen one: he stays.
    const bool stays = screen == kScreenCreatePlayer || screen == kScreenEditPlayer ||
                       screen == kScreenPlayerOfGame;
    if (DETAILSVARS.movingbg && !stays) Transitions(n);
    Pose(kFirstSlot);
  }
  NoteBackgroundPlayer();
  return SlotOf(kFirstSlot)->dressed ? kFirstSlot : -1;
}

void FEPLAYER_PoseForScreen() {
  ACTOR* actor = ActorOf(kFirstSlot);
  const int screen = SCREEN_GetCurrent();
  if (screen == kScreenVictory) {
    ANIM_SetBody(actor, clip::kShowcaseIdle, 1);
  } else if (screen == kScreenCredits) {
    ANIM_SetBody(actor, FE_SHOWCASECLIPS[0], 1);
    for (int clip : {FE_SHOWCASECLIPS[1], FE_SHOWCASECLIPS[2], FE_SHOWCASECLIPS[3],
                     FE_SHOWCASECLIPS[0], FE_SHOWCASECLIPS[1]})
      ANIM_QueueBody(actor, clip, 0);
  } else {
    ANIM_SetBody(actor, clip::kFrontEndStand, 1);
  }
  if (screen != kScreenCredits) ANIM_SetFace(actor, (Random16() & 1) ? 68 : 67, 0);
  g_viewer.showcase.fill(-1);
  g_viewer.showcaseflag = false;
  FEPLAYER* figure = SlotOf(kFirstSlot);
  figure->fade = 1;
  figure->state = kHold;
  ClearMotion(actor);
  for (int i = 0; i < 4; ++i) actor->posevalue[i] = 512;
  actor->posevalue[4] = 12;
}

void FEPLAYER_ShowPlayer(const SEPLAYER& player, const SETEAM& team) {
  FEPLAYER* figure = SlotOf(kFirstSlot);
  if (!g_viewer.running) return;
  figure->info = player;
  figure->team = team;
  figure->texturestep = -1;
  Dress(kFirstSlot);
  ApplyBuild(kFirstSlot);
  figure->fade = 1;
  figure->state = kHold;
}

void FEPLAYER_PoseActor(ACTOR* actor) {
  constexpr int16_t kFacingTheCamera = 300;
  ANIM_SetBody(actor, clip::kPresented, 1);
  for (int16_t& heading : actor->heading) heading = kFacingTheCamera;
  for (int channel : {kChannelLower, kChannelUpper}) actor->channel[channel].key = 1 << 16;
  ClearMotion(actor);
  ANIM_BuildPose(actor);
}

void FEPLAYER_PoseShowcase() {
  ACTOR* actor = ActorOf(kFirstSlot);
  ANIM_SetBody(actor, FE_SHOWCASECLIPS[0], 1);
  for (int clip : {FE_SHOWCASECLIPS[1], FE_SHOWCASECLIPS[2], FE_SHOWCASECLIPS[3],
                   FE_SHOWCASECLIPS[0], FE_SHOWCASECLIPS[1]})
    ANIM_QueueBody(actor, clip, 0);
  g_viewer.showcaseflag = false;
  SlotOf(kFirstSlot)->state = kFadeIn;
}

void FEPLAYER_OnScreenSet(bool fromcreation) {
  FEPLAYER* figure = SlotOf(kFirstSlot);
  figure->position = 0;
  figure->fade = 1;
  figure->hold = fromcreation ? 0 : kScreenHold;
  figure->state = fromcreation ? kCrossFade : kHold;
  figure->variant = fromcreation ? 1 : 0;
  g_viewer.crossfadepending = false;
  if (!fromcreation || !g_viewer.running) return;
  FEPLAYER_Build(kFirstSlot);
  Process_FEPlayer();
  Process_FEPlayer();
}

int FEPLAYER_GetState(int slot) { return SlotOf(slot) ? SlotOf(slot)->state : 0; }
void FEPLAYER_SetState(int slot, int state) {
  if (!SlotOf(slot)) return;
  SlotOf(slot)->state = state;
  if (state == kCrossFade)
    for (FEPLAYER& figure : g_viewer.slots) SetShownBuild(&figure);
}
float FEPLAYER_GetAlpha(int slot) { return SlotOf(slot) ? SlotOf(slot)->fade : 1.f; }
void FEPLAYER_SetFade(int slot, float fade) {
  if (SlotOf(slot)) SlotOf(slot)->fade = std::clamp(fade, 0.f, 1.f);
}
int FEPLAYER_GetPosition(int slot) { return SlotOf(slot) ? SlotOf(slot)->position : 0; }
void FEPLAYER_SetPosition(int slot, int position) {
  if (SlotOf(slot)) SlotOf(slot)->position = position;
}
int FEPLAYER_GetNextPosition(int slot) {
  if (!SlotOf(slot)) return 0;
  const int position = SlotOf(slot)->position;
  return position >= LastPosition() ? 0 : position + 1;
}
int FEPLAYER_GetPrevPosition(int slot) {
  if (!SlotOf(slot)) return 0;
  const int position = SlotOf(slot)->position;
  return position <= 0 ? LastPosition() : position - 1;
}
int FEPLAYER_GetVariant(int slot) { return SlotOf(slot) ? SlotOf(slot)->variant : 0; }
void FEPLAYER_SetVariant(int slot, int variant) {
  if (SlotOf(slot)) SlotOf(slot)->variant = variant;
}
int FEPLAYER_GetPrevVariant(int slot) { return SlotOf(slot) ? SlotOf(slot)->previousvariant : 0; }
void FEPLAYER_SetHold(int slot, int hold) {
  if (SlotOf(slot)) SlotOf(slot)->hold = hold;
}
void FEPLAYER_SetTextureStep(int slot, int step) {
  if (SlotOf(slot)) SlotOf(slot)->texturestep = step;
}
void FEPLAYER_SetFlags(int flags) { g_viewer.control = flags; }
int FEPLAYER_GetFlags() { return g_viewer.control; }
void FEPLAYER_SetCrossFadePending(bool pending) { g_viewer.crossfadepending = pending; }
const FEPLAYER* FEPLAYER_Slot(int slot) { return SlotOf(slot); }
const SEPLAYER* FEPLAYER_ShowcasePlayer() { return &g_viewer.showcaseplayer; }

void FEPLAYER_SetAlpha(int count, BRAXELVERTEX* vertices, int slot) {
  const FEPLAYER* figure = SlotOf(slot);
  const int state = figure ? figure->state : kHold;
  const float fade = figure ? std::clamp(figure->fade, 0.f, 1.f) : 1.f;
  const auto alpha = static_cast<uint32_t>(std::lrint(fade * 255));
  const auto scaled = [](uint32_t colour, float by) {
    uint32_t out = colour & 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      const float channel = float((colour >> shift) & 0xFF) * std::clamp(by, 0.f, 1.f);
      out |= static_cast<uint32_t>(std::lrint(channel)) << shift;
    }
    return out;
  };
  for (int i = 0; i < count; ++i) {
    uint32_t& colour = vertices[i].colour;
    if (state == kFadeOut || state == kFadeIn) {
      colour = (scaled(colour, fade) & 0x00FFFFFFu) | alpha << 24;
    } else if (state == kFlickerOut || state == kFlickerIn) {
      const float flicker = std::min(float(Random16() % 126 - 68 + 255) / 255, 1.f);
      colour = (scaled(colour, flicker) & 0x00FFFFFFu) | alpha << 24;
    } else {
      colour |= 0xFF000000u;
    }
  }
}

bool FEPLAYER_IsTranslucent(int slot) {
  const FEPLAYER* figure = SlotOf(slot);
  return figure && figure->fade < 1 && figure->state != kHold;
}

bool FEPLAYER_BallVisible() {
  switch (SCREEN_GetCurrent()) {
    case kScreenCredits:
    case kScreenCreatePlayer:
    case kScreenVictory:
    case kScreenPlayerOfGame:
    case kScreenEditPlayer: return false;
    default: break;
  }
  // The clips in which the figure has no ball in his hands.
  constexpr int kWithoutBall[] = {11, 13, 14, 15, 55, 56, 58, 59, 95, 102, 103, 104, 105};
  const ACTOR* actor = ActorOf(kFirstSlot);
  return !RENDER_IsFrontEnd() || !actor ||
         std::find(std::begin(kWithoutBall), std::end(kWithoutBall), actor->channel[0].clip) ==
             std::end(kWithoutBall);
}

bool Calculate_Effect_FEPlayer(const BRAXELVERTEX vertices[3], int state, float* cx, float* cy) {
  const float x0 = vertices[0].x, y0 = vertices[0].y, x1 = vertices[1].x, y1 = vertices[1].y;
  const float x2 = vertices[2].x, y2 = vertices[2].y;
  float s;
  if (state == kShatterOut || state == kShatterIn) {
    s = ((x0 - x2) + (y2 - y0) * (y2 - y1)) / (2 * ((y2 - y1) * (x1 - x0) - (y0 - y1)));
  } else if (state == kShatterOut2 || state == kShatterIn2) {
    const float q = (x0 - x2) * (x1 - x2) / (2 * ((y0 - y1) * (x1 - x2) - (x1 - x0) * (y2 - y1)));
    s = (y0 - y2) * (y2 - y1) - q;
  } else {
    ERROR_report("ERROR - Calculate_Effect_FEPlayer unknown FE_Plyr_Transition\n");
    *cx = *cy = 0;
    return false;
  }
  *cx = (x0 + x1) / 2 + s * (y0 - y1);
  *cy = (y0 + y1) / 2 + s * (x1 - x0);
  return true;
}

namespace {

bool IsShatter(int state) {
  return state == kShatterOut || state == kShatterIn || state == kShatterOut2 ||
         state == kShatterIn2;
}

bool OnScreen(const BRAXELVERTEX& v) {
  return v.x >= 0 && v.y >= 0 && v.x < float(DISPLAYINFO.screen_width) &&
         v.y < float(DISPLAYINFO.screen_height);
}

// Each triangle shrinks toward its point as the fade falls; those that leave the screen go.
void DrawShattered(const BRAXELVERTEX* vertices, int32_t a, int32_t b, int32_t c,
                   const FEPLAYER& figure) {
  BRAXELVERTEX corner[3] = {vertices[a], vertices[b], vertices[c]};
  float cx = 0, cy = 0;
  if (figure.fade < 1 && Calculate_Effect_FEPlayer(corner, figure.state, &cx, &cy))
    for (BRAXELVERTEX& v : corner) {
      v.x = cx + (v.x - cx) * figure.fade;
      v.y = cy + (v.y - cy) * figure.fade;
    }
  if (std::all_of(std::begin(corner), std::end(corner), OnScreen))
    GEOM_drawtri(&corner[0], &corner[1], &corner[2]);
}

// The texture of the slots' sets that the batch being drawn wears.
int g_part = 0;
// The outgoing player's copy of the batch's vertices, thinned by his fade.
std::vector<BRAXELVERTEX> g_thinned;

void DrawTriangles(int count, const BRAXELVERTEX* vertices, const int32_t* indices, bool clipped,
                   const uint8_t* clipdata) {
  if (clipped) {
    CLIP_drawtrianglelist(count, vertices, indices, clipdata);
  } else {
    GEOM_drawtrimesh(count, vertices, indices);
  }
}

}  // namespace

bool FEPLAYER_DrawEffect(int count, const BRAXELVERTEX* vertices, const int32_t* indices, int slot,
                         int kind) {
  const FEPLAYER* figure = SlotOf(slot);
  if (!figure || slot != kFirstSlot) return false;
  if (kind != plrdraw::kEffectTriangles && kind != plrdraw::kEffectQuads) return false;
  if (figure->fade <= 0) return true;
  if (!IsShatter(figure->state)) return false;
  for (int p = 0; p < count; ++p) {
    if (kind == plrdraw::kEffectQuads) {
      const int32_t* q = indices + 4 * p;
      DrawShattered(vertices, q[0], q[1], q[3], *figure);
      DrawShattered(vertices, q[3], q[1], q[2], *figure);
    } else {
      const int32_t* t = indices + 3 * p;
      DrawShattered(vertices, t[0], t[1], t[2], *figure);
    }
  }
  return true;
}

void FEPLAYER_SetPart(int part) {
  g_part = std::clamp(part, 0, int(std::extent_v<decltype(PLAYERSLOT::textures)>) - 1);
}

void FEPLAYER_DrawCrossFade(int count, const BRAXELVERTEX* vertices, const int32_t* indices,
                            bool clipped, const uint8_t* clipdata) {
  if (count <= 0) return;
  DTEX_Texture* incoming = g_playerSlots[kFirstSlot + 1].textures[g_part];
  DTEX_Texture* outgoing = g_playerSlots[kFirstSlot].textures[g_part];
  // Until slot 9 wears a player, the outgoing one stands in for him.
  RENDER_BindTexture(incoming ? incoming : outgoing);
  DrawTriangles(count, vertices, indices, clipped, clipdata);
  // The triangles' vertices are thinned in a copy: the model's own stay opaque for the next
  // batches, which share them.
  const int last = *std::max_element(indices, indices + 3 * count);
  g_thinned.assign(vertices, vertices + last + 1);
  const auto alpha = static_cast<uint32_t>(std::lrint(FEPLAYER_GetAlpha(kFirstSlot) * 255));
  for (BRAXELVERTEX& v : g_thinned) v.colour &= 0x00FFFFFFu | alpha << 24;
  RENDER_BindTexture(outgoing);
  DrawTriangles(count, g_thinned.data(), indices, clipped, clipdata);
}

int FEPLAYER_BuildClass(double height, double weight) {
  const double h = height, w = weight;
  const double frame = h * ((h - 63) * 0.01818181818181818 + 1) * 110 * 0.015873015873015872;
  const double span = ((h - 63) * 2.5 + 42) * 0.023809523809523808;
  const double buildclass = (w - frame) / span * 0.19047619047619047 + 1;
  if (buildclass < 1.0) return 1;
  return std::min(static_cast<int>(buildclass), 7);
}

float FEPLAYER_ScaleAcross(int buildclass) { return float(buildclass) * 0.33f / 8 + 0.82f; }
float FEPLAYER_ScaleUp(int buildclass) { return float(buildclass) * 0.2f / 8 + 0.8f; }

int32_t FEPLAYER_HeightFactor(int height) {
  return static_cast<int32_t>((int64_t{height} << 16) / 78);
}
