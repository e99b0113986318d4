// Ten players and the referee standing on the court in poses of the match's clips, drawn from the
// shipped bodies and default heads, each with a plain texture of his skin, his side's uniform and
// his shoes laid out as the players' textures are. For the renderer's tests and benchmarks, which
// read the built data straight from the stage.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/animation/clip_bank.h"
#include "game/render/player/player_draw.h"
#include "game/render/player/player_pose.h"
#include "game/render/textures/texture_table.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/game_files.h"
#include "game/state/player.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/packing/pack.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

namespace courtplayers {

inline std::vector<uint8_t> Staged(const std::string& folder, const std::string& name) {
  std::ifstream in(std::string(KOV_STAGE_DIR) + "/demo/" + folder + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The default heads of potato.viv, unpacked from the archive's plain entries.
inline std::vector<uint8_t> Entry(const std::vector<uint8_t>& archive, const std::string& name) {
  const auto at = std::search(archive.begin(), archive.end(), name.begin(), name.end());
  if (at == archive.end()) return {};
  // An entry's header: its offset and size, big-endian, before its name.
  const size_t header = static_cast<size_t>(at - archive.begin()) - 8;
  const auto word = [&](size_t i) {
    return uint32_t(archive[i]) << 24 | uint32_t(archive[i + 1]) << 16 |
           uint32_t(archive[i + 2]) << 8 | uint32_t(archive[i + 3]);
  };
  const size_t offset = word(header), size = word(header + 4);
  if (offset + size > archive.size()) return {};
  return {archive.begin() + long(offset), archive.begin() + long(offset + size)};
}

// An entry of a staged archive, unpacked.
inline std::vector<uint8_t> StagedEntry(const std::string& folder, const std::string& archive,
                                        const std::string& name) {
  std::vector<uint8_t> bytes = Entry(Staged(folder, archive), name);
  const int size = FILE_unpackedsize(bytes);
  if (size <= 0) return bytes;
  std::vector<uint8_t> plain(static_cast<size_t>(size));
  if (FILE_unpack(bytes, plain) != size) return {};
  return plain;
}

// 5-6-5 colours.
constexpr uint16_t Rgb(int r, int g, int b) {
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}
// Skin by COLOR 0-5, from the lightest.
constexpr uint16_t kSkins[6] = {Rgb(240, 200, 170), Rgb(215, 165, 125), Rgb(180, 125, 85),
                                Rgb(140, 90, 60),   Rgb(105, 65, 40),   Rgb(75, 45, 30)};

struct Uniform {
  uint16_t jersey, trim, shorts;
};
constexpr Uniform kHome = {Rgb(250, 250, 250), Rgb(200, 30, 40), Rgb(245, 245, 245)};
constexpr Uniform kAway = {Rgb(30, 60, 160), Rgb(250, 200, 40), Rgb(30, 60, 160)};
constexpr Uniform kReferee = {Rgb(20, 20, 20), Rgb(240, 240, 240), Rgb(25, 25, 25)};

// A texture of one player, in the layout of one texture: jersey, shorts, skin, shoes and face.
inline DTEX_Texture* PlayerTexture(const char* name, uint16_t skin, const Uniform& uniform,
                                   bool stripes) {
  constexpr int kSize = 128;
  SHAPE* shape = SHAPE_create(kSize, kSize, 16, MEM_defaultflags);
  auto* texels = reinterpret_cast<uint16_t*>(shape->pixels());
  const auto fill = [&](int x, int y, int w, int h, uint16_t colour) {
    for (int row = y * kSize / 512; row < (y + h) * kSize / 512; ++row)
      for (int col = x * kSize / 512; col < (x + w) * kSize / 512; ++col)
        texels[row * kSize + col] = colour;
  };
  fill(0, 0, 512, 512, skin);
  fill(0, 0, 384, 192, uniform.jersey);             // jersey
  fill(0, 0, 384, 12, uniform.trim);                // its neck and arm holes
  fill(144, 60, 96, 80, uniform.trim);              // the number on the front
  fill(0, 384, 320, 128, uniform.shorts);           // shorts
  fill(0, 496, 320, 16, uniform.trim);              // their hems
  if (stripes) fill(0, 160, 384, 8, uniform.trim);  // the referee's stripes
  fill(416, 448, 96, 64, Rgb(235, 235, 235));       // shoes
  fill(416, 496, 96, 16, Rgb(40, 40, 40));          // soles
  fill(0, 192, 320, 36, Rgb(25, 20, 20));           // hair
  fill(110, 268, 30, 12, Rgb(30, 25, 25));          // eyes
  fill(180, 268, 30, 12, Rgb(30, 25, 25));
  fill(140, 320, 40, 8, Rgb(120, 50, 50));  // mouth
  DTEX_Texture* texture = TEXTURES_Create(shape, name);
  TexTable_Forget(shape);
  MEM_free(shape);
  return texture;
}

struct Figure {
  int x, y;    // on the floor, in court units: along the court, across it
  int facing;  // 10-bit
  int clip, frame;
  int bodytype, skin;
};

// Five a side at the top of the key of the far basket, and the referee on the sideline.
constexpr Figure kFigures[11] = {
    {180, 0, 768, 546, 10, 4, 2},   {200, 90, 800, 520, 20, 1, 0}, {220, -100, 740, 520, 5, 6, 5},
    {260, 40, 780, 501, 15, 3, 1},  {280, -40, 760, 540, 8, 7, 4}, {150, 10, 256, 520, 12, 2, 3},
    {170, 100, 230, 520, 30, 5, 0}, {190, -80, 290, 540, 3, 1, 2}, {235, 60, 250, 560, 12, 4, 5},
    {240, -20, 270, 501, 40, 2, 1}, {120, -200, 0, 109, 0, 3, 2},
};

// What the figures hold, for the life of the table.
struct Table {
  ACTOR actors[11] = {};
  SEPLAYER players[10] = {};
  std::unique_ptr<HEADMODEL> heads[3];
  std::vector<CLIP> clips;
  std::vector<uint8_t> floorimage;

  // Loads the match's bodies and the default heads; false when the stage lacks them.
  bool Load() {
    std::string error;
    clips = CLIPBANK_ParseBody(Staged("anims", "mtanim.bin"), error);
    static constexpr const char* kBodies[kLevelsOfDetail] = {"low3r.bin", "med3r.bin", "main3r.bin",
                                                             "high3r.bin", "uhigh3r.bin"};
    for (int level = 0; level < kLevelsOfDetail; ++level) {
      g_playerModels.body[level] =
          PLRMODEL_ReadModel(Staged("anims", kBodies[level]), kBodies[level]);
      const std::string referee = std::string("r") + kBodies[level];
      const std::vector<uint8_t> bytes = Staged("anims", referee);
      g_playerModels.referee[level] =
          bytes.empty() ? nullptr : PLRMODEL_ReadModel(bytes, referee.c_str());
      if (!g_playerModels.body[level]) return false;
    }
    for (int level = 0; level < kLevelsOfDetail; ++level)
      PLRMODEL_InitVertexColours(g_playerModels.body[level].get());
    // As a match's start loads them: the software driver's reflection takes the floor's picture.
    const char* reflection = g_bSoftDriver ? "ref3rsw.bin" : "ref3rhw.bin";
    g_playerModels.reflection = PLRMODEL_ReadModel(Staged("anims", reflection), reflection);
    g_playerReflection = nullptr;
    if (g_bSoftDriver) {
      floorimage = StagedEntry("miscgame", "common.viv", "reflect.fsh");
      PLRREFL_CreateTexture(SHAPE_parsefile(floorimage));
      if (!g_playerReflection) return false;
    }
    g_playerModels.shadow = PLRMODEL_ReadModel(Staged("anims", "shadow3r.bin"), "shadow3r.bin");
    g_playerModels.plainlow = PLRMODEL_ReadModel(Staged("anims", "low3r.bin"), "low3r.bin");
    for (int level : {3, 4})
      g_playerModels.hands[level] =
          PLRMODEL_ReadHands(Staged("anims", std::to_string(level) + "hands.bin"), "hands",
                             *g_playerModels.body[level]);
    const std::vector<uint8_t> archive =
        Staged(gamefile::kDefaultHeads.folder, gamefile::kDefaultHeads.name);
    for (int h = 0; h < 3; ++h) {
      const std::string digit = std::to_string(h + 2);
      PLRMODEL_ReadNeck(Staged("anims", digit + "neck.bin"), "neck", *g_playerModels.body[h + 2],
                        &g_playerModels.necks[h]);
      heads[h] = PLRMODEL_ReadHead(Entry(archive, digit + "default.bin"), "head",
                                   *g_playerModels.body[h + 2], g_playerModels.necks[h]);
      if (!heads[h]) return false;
    }
    for (int slot = 0; slot < plrmodel::kSlots; ++slot)
      g_playerModels.skeletons[slot] =
          PLRMODEL_ReadSkeleton(Staged("anims", "skeleton.bin"), "skeleton.bin");
    return true;
  }

  // Puts the figures on the court in their poses, with their textures.
  void Place() {
    for (BALLREC& ball : BALLS) ball.holder = -1;
    for (int i = 0; i < 11; ++i) {
      const Figure& figure = kFigures[i];
      ACTOR& actor = actors[i];
      actor = {};
      const bool referee = i == 10;
      actor.id = static_cast<int16_t>(referee ? kRefereeObject : i);
      actor.kind = referee ? kActorReferee : kActorPlayer;
      actor.side = static_cast<uint8_t>(i >= 5);
      actor.renderpos[0] = actor.pos[0] = figure.x << 8;
      actor.renderpos[1] = actor.pos[1] = figure.y << 8;
      actor.angle[0] = static_cast<int16_t>(figure.facing);
      actor.trackyaw = actor.trackpitch = kNoTracking;
      actor.layercount = -1;
      actor.handpose[0] = actor.handpose[1] = static_cast<uint8_t>(i % 5);
      for (const CLIP& clip : clips)
        if (clip.number == figure.clip && !clip.frames.empty())
          for (int b = 0; b < kBones; ++b)
            actor.joint[b] =
                clip.frames[size_t(figure.frame) % clip.frames.size()].joint[size_t(b)];
      if (!referee) {
        players[i] = {};
        players[i].BODYTYPE = static_cast<uint8_t>(figure.bodytype);
        players[i].COLOR = static_cast<uint8_t>(figure.skin);
        actor.player = &players[i];
        // From 6'1" to 7'1", as his build.
        actor.sizefactor = ((73 + 2 * figure.bodytype) << 16) / 78;
      }
      ACTOR_Object(actor.id) = &actor;
    }
    PlayerModel_BindSlots();
    for (int slot = 0; slot < plrmodel::kSlots; ++slot) {
      PLAYERSLOT& out = g_playerSlots[slot];
      for (int h = 0; h < 3; ++h) out.heads[h] = heads[h].get();
      const bool referee = slot == plrmodel::kRefereeSlot;
      const std::string name = "plr" + std::to_string(slot);
      out.textures[0] = PlayerTexture(name.c_str(), kSkins[kFigures[slot].skin],
                                      referee    ? kReferee
                                      : slot < 5 ? kHome
                                                 : kAway,
                                      referee);
      out.textures[1] = out.textures[2] = nullptr;
      PlayerModel_SetBuild(slot);
    }
    DTEX_upload();
  }

  ~Table() {
    for (int i = 0; i < 11; ++i) ACTOR_Object(actors[i].id) = nullptr;
    for (PLAYERSLOT& slot : g_playerSlots) slot = {};
    PLRMODEL_FreeAll();
  }

  static constexpr int kLevelsOfDetail = plrmodel::kLevels;
};

}  // namespace courtplayers
