#include "game/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "game/animation/clip_numbers.h"
#include "game/animation/file_bytes.h"
#include "game/animation/scenes/scenes.h"
#include "game/state/ball.h"
#include "game/state/game_files.h"
#include "game/state/match_globals.h"

namespace {

constexpr int kTicksASecond = 60;
constexpr int kFaceRate = 30;  // face clips play at 30 frames a second
constexpr int kNormalClipRate = 256;

std::vector<CLIP> g_body;
std::vector<FACECLIP> g_face;
std::string g_error;

const CLIP* FindClip(int number) {
  const auto at = std::lower_bound(g_body.begin(), g_body.end(), number,
                                   [](const CLIP& clip, int n) { return clip.number < n; });
  return at != g_body.end() && at->number == number ? &*at : nullptr;
}

// The frames a channel's clip has, for either bank.
int FrameCount(int channel, int clip) {
  if (channel == kChannelFace) {
    const FACECLIP* face = MOCAP_FaceClip(clip);
    return face ? static_cast<int>(face->frames.size()) : 0;
  }
  const CLIP* body = FindClip(clip);
  return body ? static_cast<int>(body->frames.size()) : 0;
}

bool Loops(int channel, int clip) {
  const CLIP* body = channel == kChannelFace ? nullptr : FindClip(clip);
  return body && (body->flags & kClipLoops);
}

// A cycle's last frame is its first again, one cycle on: keys run up to it and wrap.
int32_t EndKey(int channel, int clip) { return std::max(FrameCount(channel, clip) - 1, 0) << 16; }

int32_t StepOf(const ACTOR* actor, int channel, const ANIMCHANNEL& ch, int clip) {
  if (ch.rate) return ch.rate;
  if (channel == kChannelFace) return (kFaceRate << 16) / kTicksASecond;
  const CLIP* body = FindClip(clip);
  const int speed = actor->cliprate ? actor->cliprate : kNormalClipRate;
  return body ? static_cast<int32_t>((int64_t{body->rate} << 16) * speed / kNormalClipRate /
                                     kTicksASecond)
              : 0;
}

void StartOn(ANIMCHANNEL& ch, int channel, int clip, int32_t key) {
  ch.clip = static_cast<int16_t>(clip);
  ch.key = std::clamp(key, 0, EndKey(channel, clip));
  ch.done = 0;
  ch.looping = Loops(channel, clip);
  ch.blendclip = -1;
  ch.blendweight = ch.blendlength = ch.blendtime = 0;
}

void PopQueue(ANIMCHANNEL& ch, int channel) {
  const int clip = ch.queue[0];
  const int32_t key = int32_t{ch.queuekey[0]} << 16;
  std::copy(ch.queue + 1, ch.queue + kAnimQueueDepth, ch.queue);
  std::copy(ch.queuekey + 1, ch.queuekey + kAnimQueueDepth, ch.queuekey);
  ch.queue[kAnimQueueDepth - 1] = -1;
  --ch.queuelength;
  StartOn(ch, channel, clip, key);
}

int Enqueue(ANIMCHANNEL& ch, int clip, int startkey) {
  if (ch.queuelength >= kAnimQueueDepth) return 0;
  ch.queue[ch.queuelength] = static_cast<int16_t>(clip);
  ch.queuekey[ch.queuelength] = static_cast<int16_t>(startkey);
  ++ch.queuelength;
  return 1;
}

void ClearChannel(ANIMCHANNEL& ch) {
  ch = {};
  ch.clip = ch.blendclip = -1;
  std::fill(std::begin(ch.queue), std::end(ch.queue), int16_t{-1});
}

// The root of a clip at a 16.16 key, between its frames.
struct Root {
  double right = 0, up = 0, ahead = 0, turn = 0;
};

Root RootAt(const CLIP& clip, int32_t key) {
  const int last = static_cast<int>(clip.frames.size()) - 1;
  const int frame = std::clamp(key >> 16, 0, last);
  const int next = std::min(frame + 1, last);
  const double t = (key & 0xFFFF) / 65536.0;
  const CLIPFRAME& a = clip.frames[frame];
  const CLIPFRAME& b = clip.frames[next];
  const auto mix = [t](double x, double y) { return x + (y - x) * t; };
  const double turn_b = a.turn + static_cast<int16_t>(static_cast<uint16_t>(b.turn - a.turn));
  return {mix(a.root[0], b.root[0]), mix(a.root[1], b.root[1]), mix(a.root[2], b.root[2]),
          mix(a.turn, turn_b)};
}

// Where the root went from key `from` to key `to` of one pass through the clip.
void AddTravel(const CLIP& clip, int32_t from, int32_t to, Root& sum) {
  const Root a = RootAt(clip, from), b = RootAt(clip, to);
  sum.right += b.right - a.right;
  sum.ahead += b.ahead - a.ahead;
  sum.turn += b.turn - a.turn;
}

// Moves a channel on by one tick. `travel` gathers the root's way when given.
void AdvanceChannel(ACTOR* actor, int channel, Root* travel) {
  ANIMCHANNEL& ch = actor->channel[channel];
  if (ch.clip < 0) return;
  if (ch.blendclip >= 0 && ch.blendlength > 0) {
    ch.blendkey = std::min(ch.blendkey + StepOf(actor, channel, ch, ch.blendclip),
                           EndKey(channel, ch.blendclip));
    if (++ch.blendtime >= ch.blendlength) {
      const int clip = ch.blendclip;
      const int32_t key = ch.blendkey;
      // The clip blended into has made this tick's step already.
      StartOn(ch, channel, clip, key);
      return;
    } else {
      ch.blendweight = static_cast<int32_t>((int64_t{ch.blendtime} << 16) / ch.blendlength);
    }
  }
  if (ch.done && ch.queuelength == 0) return;
  const CLIP* body = channel == kChannelFace ? nullptr : FindClip(ch.clip);
  const int32_t end = EndKey(channel, ch.clip);
  int32_t key = ch.key + StepOf(actor, channel, ch, ch.clip);
  if (key < end) {
    if (travel && body) AddTravel(*body, ch.key, key, *travel);
    ch.key = key;
    return;
  }
  if (travel && body) AddTravel(*body, ch.key, end, *travel);
  if (ch.onend) ch.onend(actor, channel);
  if (ch.queuelength > 0) {
    PopQueue(ch, channel);
  } else if (ch.looping && end > 0) {
    key -= end;
    if (travel && body) AddTravel(*body, 0, key, *travel);
    ch.key = key;
  } else {
    ch.key = end;
    ch.done = 1;
  }
}

void ExportFace(ACTOR* actor) {
  const ANIMCHANNEL& ch = actor->channel[kChannelFace];
  actor->face[0] = {ch.clip, static_cast<int16_t>(ch.key >> 16),
                    static_cast<uint8_t>((ch.key & 0xFFFF) >> 8), 0};
  actor->face[1] = {ch.blendclip, static_cast<int16_t>(ch.blendkey >> 16),
                    static_cast<uint8_t>((ch.blendkey & 0xFFFF) >> 8), 0};
  actor->facemix = ch.blendclip >= 0 ? static_cast<uint8_t>(std::min(ch.blendweight >> 8, 255)) : 0;
}

// The angles of one bone at a key, each in turns.
struct Angles {
  double x = 0, y = 0, z = 0;
};

double Wrapped(double turns) { return turns - std::floor(turns + 0.5); }

Angles Mix(Angles a, Angles b, double t) {
  return {a.x + Wrapped(b.x - a.x) * t, a.y + Wrapped(b.y - a.y) * t, a.z + Wrapped(b.z - a.z) * t};
}

Angles FromWord(uint32_t word) {
  float x, y, z;
  CLIP_JointAngles(word, x, y, z);
  return {x, y, z};
}

Angles BoneAt(const CLIP& clip, int32_t key, int bone) {
  const int last = static_cast<int>(clip.frames.size()) - 1;
  const int frame = std::clamp(key >> 16, 0, last);
  const int next = std::min(frame + 1, last);
  return Mix(FromWord(clip.frames[frame].joint[bone]), FromWord(clip.frames[next].joint[bone]),
             (key & 0xFFFF) / 65536.0);
}

// The pose of a channel with its blend: the clip that plays, or none.
const CLIP* ChannelPose(const ANIMCHANNEL& ch, std::array<Angles, kBones>& pose) {
  const CLIP* clip = FindClip(ch.clip);
  if (!clip) return nullptr;
  const CLIP* blend = ch.blendclip >= 0 && ch.blendweight > 0 ? FindClip(ch.blendclip) : nullptr;
  const double w = std::min(ch.blendweight, 65536) / 65536.0;
  for (int bone = 0; bone < kBones; ++bone) {
    pose[bone] = BoneAt(*clip, ch.key, bone);
    if (blend) pose[bone] = Mix(pose[bone], BoneAt(*blend, ch.blendkey, bone), w);
  }
  return clip;
}

uint32_t ToWord(const Angles& a) {
  return CLIP_JointWord(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z));
}

constexpr int kFirstUpperBone = 10;
constexpr int kFirstArmBone = 14;

// The expressions that the match plays, by row: the face clip, -1 for a row it does not use.
constexpr std::array<int16_t, 26> kExpressionClips = {30, 31, 32, 33, 34, -1, 35, -1, 36,
                                                      37, 38, -1, 39, 40, 41, -1, -1, 42,
                                                      43, 44, 45, 46, 47, 48, 49, 50};
constexpr int16_t kRestingFace = 0;

// The moments of the blinks: a stream of the animation's own, so that the match's never moves.
uint32_t g_blinkSeed = 0x9E3779B9u;

int NextBlinkWait() {
  g_blinkSeed = g_blinkSeed * 1664525u + 1013904223u;
  constexpr uint32_t kSpread = kLongestBlinkWait - kShortestBlinkWait + 1;
  return kShortestBlinkWait + static_cast<int>((g_blinkSeed >> 16) % kSpread);
}

bool HasEyes(const ACTOR* actor) {
  return actor->kind == kActorPlayer || actor->kind == kActorReferee;
}

// One tick of the blink: a blink that runs goes on, and when the wait is over the next begins.
void StepBlink(ACTOR* actor) {
  if (actor->blink) {
    const int next = actor->blink + kBlinkStep;
    actor->blink = static_cast<uint8_t>(next >= 256 ? 0 : next);
    return;
  }
  if (!HasEyes(actor)) return;
  if (actor->blinkwait > 0) {
    --actor->blinkwait;
    return;
  }
  ANIM_Blink(actor);
  actor->blinkwait = static_cast<uint8_t>(NextBlinkWait());
}

}  // namespace

const std::array<int16_t, 62> FE_POSECLIPS = {
    30, 6,  26, 2,  102, 50, 41, 33, 45, 21, 5,  7,  0,  103, 4,   17,  106, 27,  11, 15, 14,
    13, 16, 55, 56, 58,  59, 18, 19, 20, 22, 23, 24, 25, 28,  104, 105, 107, 108, 1,  3,  29,
    31, 32, 34, 35, 36,  37, 38, 39, 40, 42, 43, 44, 46, 47,  48,  49,  51,  52,  53, 95};
const std::array<int16_t, 18> FE_SHOWCASEBODY = {12, 58, 12, 12, 60, 12, 12, 94, 12,
                                                 12, 54, 12, 12, 96, 12, 12, 61, 12};
const std::array<int16_t, 18> FE_SHOWCASEFACE = {67, 23, 67, 67, 56, 67, 67, 18, 67,
                                                 67, 28, 67, 67, 26, 67, 67, 18, 67};
const std::array<int16_t, 4> FE_SHOWCASECLIPS = {98, 99, 100, 101};

bool MOCAP_LoadBodyBank(std::span<const uint8_t> bytes, const char* name) {
  std::string error;
  std::vector<CLIP> clips = CLIPBANK_ParseBody(bytes, error);
  if (clips.empty()) {
    g_error = std::string(name) + ": " + (error.empty() ? "no clips" : error);
    return false;
  }
  g_body = std::move(clips);
  return true;
}

bool MOCAP_LoadFaceBank(std::span<const uint8_t> bytes, const char* name) {
  std::string error;
  std::vector<FACECLIP> clips = CLIPBANK_ParseFace(bytes, error);
  if (clips.size() != static_cast<size_t>(faceclip::kCount)) {
    g_error = std::string(name) + ": " +
              (error.empty() ? "not " + std::to_string(faceclip::kCount) + " face clips" : error);
    return false;
  }
  g_face = std::move(clips);
  g_faceClipTable = {[](int clip) {
                       return clip >= 0 && size_t(clip) < g_face.size()
                                  ? static_cast<int>(g_face[size_t(clip)].frames.size())
                                  : 0;
                     },
                     [](int clip, int frame) -> FaceFrame {
                       if (clip < 0 || size_t(clip) >= g_face.size()) return {};
                       const auto& frames = g_face[size_t(clip)].frames;
                       return frame >= 0 && size_t(frame) < frames.size()
                                  ? FaceFrame(frames[size_t(frame)])
                                  : FaceFrame();
                     }};
  return true;
}

namespace {

using BankLoader = bool (*)(std::span<const uint8_t>, const char*);

bool LoadBank(const GameFile& bank, BankLoader load) {
  return FILEBYTES_Use(
      bank.folder, bank.name, g_error,
      [](std::span<const uint8_t> bytes, const char* name, void* user) {
        return (*static_cast<BankLoader*>(user))(bytes, name);
      },
      &load);
}

}  // namespace

bool MOCAP_Load(int frontend) {
  return LoadBank(frontend ? gamefile::kFrontEndClips : gamefile::kMatchClips,
                  MOCAP_LoadBodyBank) &&
         LoadBank(gamefile::kFaceClips, MOCAP_LoadFaceBank);
}

const std::string& MOCAP_LastError() { return g_error; }
const CLIP* MOCAP_Clip(int number) { return FindClip(number); }
const FACECLIP* MOCAP_FaceClip(int number) {
  return number >= 0 && number < static_cast<int>(g_face.size()) ? &g_face[number] : nullptr;
}

void ANIM_Reset(ACTOR* actor) {
  for (ANIMCHANNEL& ch : actor->channel) ClearChannel(ch);
  actor->face[0] = actor->face[1] = {-1, 0, 0, 0};
  actor->facemix = 0;
  actor->motion[0] = actor->motion[1] = actor->motion[2] = 0;
  actor->motionturn = 0;
  actor->layercount = 0;
  actor->sidemode = 0;
  actor->blink = 0;
  actor->blinkwait = static_cast<uint8_t>(NextBlinkWait());
}

int ANIM_SetBody(ACTOR* actor, int clip, int force) {
  if (!FindClip(clip)) return 0;
  ANIMCHANNEL* body = actor->channel;
  if (!force && body[kChannelLower].clip == clip && body[kChannelUpper].clip == clip) return 0;
  for (int channel : {kChannelLower, kChannelUpper}) {
    ANIMCHANNEL& ch = body[channel];
    ch.queuelength = 0;
    std::fill(std::begin(ch.queue), std::end(ch.queue), int16_t{-1});
    StartOn(ch, channel, clip, 0);
  }
  return 1;
}

int ANIM_QueueBody(ACTOR* actor, int clip, int startkey) {
  ANIMCHANNEL& lower = actor->channel[kChannelLower];
  ANIMCHANNEL& upper = actor->channel[kChannelUpper];
  if (!FindClip(clip) || lower.queuelength >= kAnimQueueDepth ||
      upper.queuelength >= kAnimQueueDepth)
    return 0;
  Enqueue(lower, clip, startkey);
  Enqueue(upper, clip, startkey);
  return 1;
}

int ANIM_QueueLenBody(const ACTOR* actor) {
  return std::max(actor->channel[kChannelLower].queuelength,
                  actor->channel[kChannelUpper].queuelength);
}

int ANIM_BodyDone(const ACTOR* actor) {
  return actor->channel[kChannelLower].done && actor->channel[kChannelUpper].done;
}

void ANIM_SetFace(ACTOR* actor, int clip, int flag) {
  ANIMCHANNEL& face = actor->channel[kChannelFace];
  if (!flag) {
    face.queuelength = 0;
    std::fill(std::begin(face.queue), std::end(face.queue), int16_t{-1});
    face.onend = nullptr;
  }
  if (!MOCAP_FaceClip(clip)) return;
  StartOn(face, kChannelFace, clip, 0);
  ExportFace(actor);
}

int ANIM_QueueFace(ACTOR* actor, int clip, int startkey) {
  return MOCAP_FaceClip(clip) ? Enqueue(actor->channel[kChannelFace], clip, startkey) : 0;
}

int ANIM_QueueLenFace(const ACTOR* actor) { return actor->channel[kChannelFace].queuelength; }
int ANIM_FaceDone(const ACTOR* actor) { return actor->channel[kChannelFace].done; }

namespace {

void BlendInto(ACTOR* actor, int channel, int clip, int length) {
  ANIMCHANNEL& ch = actor->channel[channel];
  if (ch.clip < 0 || length <= 0) {
    StartOn(ch, channel, clip, 0);
    return;
  }
  ch.blendclip = static_cast<int16_t>(clip);
  ch.blendkey = 0;
  ch.blendweight = 0;
  ch.blendlength = length;
  ch.blendtime = 0;
}

}  // namespace

void ANIM_BlendFace(ACTOR* actor, int clip, int length) {
  if (!MOCAP_FaceClip(clip)) return;
  actor->channel[kChannelFace].onend = nullptr;
  BlendInto(actor, kChannelFace, clip, length);
  ExportFace(actor);
}

void ANIM_BlendBody(ACTOR* actor, int channel, int clip, int length) {
  if (FindClip(clip) && (channel == kChannelLower || channel == kChannelUpper))
    BlendInto(actor, channel, clip, length);
}

void ANIM_Advance(ACTOR* actor, int ticks) {
  Root travel;
  for (int tick = 0; tick <= std::max(ticks, 0); ++tick) {
    AdvanceChannel(actor, kChannelLower, &travel);
    AdvanceChannel(actor, kChannelUpper, nullptr);
    AdvanceChannel(actor, kChannelFace, nullptr);
    StepBlink(actor);
  }
  ExportFace(actor);
  actor->motion[0] = static_cast<int32_t>(std::lrint(travel.ahead));
  actor->motion[1] = static_cast<int32_t>(std::lrint(-travel.right));
  const CLIP* lower = FindClip(actor->channel[kChannelLower].clip);
  actor->motion[2] =
      lower ? static_cast<int32_t>(std::lrint(RootAt(*lower, actor->channel[kChannelLower].key).up))
            : 0;
  actor->motionturn = static_cast<int16_t>(std::lrint(travel.turn / 64));
}

void ANIM_Blink(ACTOR* actor) {
  if (!actor->blink) actor->blink = kBlinkStep;
}

void ANIM_UpdateIdle(ACTOR* actor) {
  // A scene starts its actors' clips itself.
  for (int channel = 0; channel < kAnimChannels && !SEQ_IsRunning(); ++channel) {
    ANIMCHANNEL& ch = actor->channel[channel];
    if ((ch.done || ch.clip < 0) && ch.queuelength > 0) PopQueue(ch, channel);
  }
  ANIM_Advance(actor, 0);
}

void ANIM_BuildPose(ACTOR* actor) {
  std::array<Angles, kBones> lower{}, upper{};
  const CLIP* lower_clip = ChannelPose(actor->channel[kChannelLower], lower);
  const CLIP* upper_clip = ChannelPose(actor->channel[kChannelUpper], upper);
  const bool layered = upper_clip && lower_clip && (upper_clip->flags & kClipArmsOnly);
  const std::array<Angles, kBones>& top = upper_clip && !layered ? upper : lower;
  for (int bone = 0; bone < kBones; ++bone)
    actor->joint[bone] = ToWord((bone < kFirstUpperBone ? lower : top)[bone]);
  actor->layercount = layered ? 1 : 0;
  actor->sidemode = 0;
  for (int i = 0; i < kUpperLayers; ++i)
    actor->layer[i] = layered ? ToWord(upper[kFirstArmBone + i]) : 0;
  if (layered && (upper_clip->flags & (kClipLeftArm | kClipRightArm))) {
    // Mode -1 takes bones 14-17 when bit 0 of the side is clear, 18-21 when it is set.
    const bool left = upper_clip->flags & kClipLeftArm;
    actor->sidemode = static_cast<int16_t>((left == !(actor->side & 1)) ? -1 : 1);
  }
}

void PLAYER_Integrate(ACTOR* actor) {
  const double facing = FacingTurns(actor->angle[0]) * 2 * std::numbers::pi;
  const double ahead = actor->motion[0], left = actor->motion[1];
  actor->pos[0] +=
      static_cast<int32_t>(std::lrint(ahead * std::cos(facing) - left * std::sin(facing)));
  actor->pos[1] +=
      static_cast<int32_t>(std::lrint(ahead * std::sin(facing) + left * std::cos(facing)));
  actor->angle[0] = static_cast<int16_t>((actor->angle[0] + actor->motionturn) & 1023);
  actor->renderpos[0] = actor->pos[0];
  actor->renderpos[1] = actor->pos[1];
  actor->renderpos[2] = actor->pos[2] + actor->motion[2];
  actor->motion[0] = actor->motion[1] = 0;
  actor->motionturn = 0;
}

int16_t ANIM_DunkClip(const SEPLAYER* player, uint32_t variety) {
  if (!player) return clip::kDunkOneHand;
  const int package = std::clamp<int>(std::abs(player->DUNKPACK), 0, clip::kDunkCount - 1);
  const int preferred = std::clamp<int>(player->PREFDUNK, 0, package);
  // The low bit chooses between his favourite and the rest of his package.
  const int dunk =
      (variety & 1) == 0 ? preferred : static_cast<int>((variety >> 1) % (package + 1));
  return static_cast<int16_t>(clip::kDunkOneHand + dunk);
}

int BALL_SelectForActor(const ACTOR*) {
  const bool shootout = MATCHGLOBALS.shootoutcount > 0;
  CURRENTBALL = &BALLS[shootout ? 1 : 0];
  MATCHGLOBALS.ballselect = shootout ? 2 : 0;
  return MATCHGLOBALS.ballselect;
}

void FACE_PlayExpression(int player, int row) {
  if (player < 0 || player >= kPlayersOnCourt || row < 0 ||
      row >= static_cast<int>(kExpressionClips.size()) || kExpressionClips[row] < 0)
    return;
  ACTOR* actor = ACTOR_Object(player);
  if (!actor) return;
  ANIM_SetFace(actor, kExpressionClips[row], 0);
  ANIM_QueueFace(actor, kRestingFace, 0);
}
