#include "game/screens/viewer/create_player_preview.h"

#include <algorithm>

#include "game/animation/animation.h"
#include "game/animation/clip_numbers.h"
#include "game/base/screen.h"
#include "game/league/tables/teams.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_pose.h"
#include "game/screens/viewer/fe_player.h"
#include "game/state/actor.h"
#include "game/state/screen_id.h"
#include "game/state/team.h"

using namespace createplayer;

namespace {

struct PREVIEW {
  SEPLAYER info{};
  uint32_t change = 0;
  bool running = false;
};
PREVIEW g_preview;

bool OnCreationScreen() {
  const int screen = SCREEN_GetCurrent();
  return screen == kScreenCreatePlayer || screen == kScreenEditPlayer;
}

constexpr int kCreatedFaces = 24;  // FACE: four faces for each of the six skins
constexpr int kFacesASkin = 4;
constexpr int kSkins = 6;

// A created player's face name begins with the letters of his looks, each 'A' and the value: his
// headwear, facial hair and hair style, then his face, which also names his head file. The face
// composer puts his face together from the part files that the four letters name.
void NameFace(SEPLAYER* player) {
  if (!player->ISCREATED) return;
  const int face = std::min<int>(player->FACE, kCreatedFaces - 1);
  const int looks[4] = {player->HEADWEAR, player->FACIALHAIR, player->HAIRSTYLE, face};
  for (int i = 0; i < 4; ++i)
    player->PLAYERPKG[i] = static_cast<char>('A' + std::min<int>(looks[i], 'Z' - 'A'));
}

// His face picks his skin: one of four faces of each skin, or with a face of his own the skin
// itself.
void TakeSkin(SEPLAYER* player) {
  if (!player->ISCREATED) return;
  const int skin = player->CUSTOMFACE ? player->FACE : player->FACE / kFacesASkin;
  player->COLOR = static_cast<uint8_t>(std::min(skin, kSkins - 1));
}

// His head: the head file of his face's letter, shaped by his looks.
void LoadHead() { PLRMODEL_LoadFigureHead(feplayer::kFirstSlot, g_preview.info); }

// His face, uniform and body are painted into the figure's atlas together: one painting serves
// every one of them that changed.
void Paint() {
  SETEAM team{};
  if (se_teams_seek(g_preview.info.TEAM) == 0) se_teams_read(&team, 1);
  PLRMODEL_PaintFigure(feplayer::kFirstSlot, g_preview.info, team);
}

void ApplyHeight() {
  if (ACTOR* actor = g_frontEndFigures[0]) {
    const int32_t height = FEPLAYER_HeightFactor(g_preview.info.HEIGHT);
    actor->heightfactor = static_cast<uint16_t>(height);
    actor->sizefactor = height;
  }
}

void ApplyBuild() {
  const int build = FEPLAYER_BuildClass(g_preview.info.HEIGHT, g_preview.info.WEIGHT);
  g_preview.info.BODYTYPE = static_cast<uint8_t>(build);
  PLAYERSLOT& figure = g_playerSlots[feplayer::kFirstSlot];
  figure.bodyscale[0] = figure.bodyscale[1] = FEPLAYER_ScaleAcross(build);
  figure.handscale = FEPLAYER_ScaleUp(build);
}

}  // namespace

uint32_t CREATEPLAYER_Parts(uint32_t word, std::vector<int>* parts) {
  parts->clear();
  for (int part = kHead; part <= kBuild; ++part) {
    const PARTBITS& bits = kPartBits[part];
    if (!(word & bits.rebuilds)) continue;
    parts->push_back(part);
    word &= ~bits.clears;
  }
  return word;
}

void CREATEPLAYER_Start() {
  g_preview = {};
  g_preview.running = true;
  PLRMODEL_PaintFigureMouth(feplayer::kFirstSlot);
  // The figure of slot 8 stands as a figure put on a screen, an animated kind that no match moves.
  if (ACTOR* actor = g_frontEndFigures[0]) {
    actor->kind = kActorReferee;
    ANIM_SetBody(actor, clip::kFrontEndStand, /*force=*/1);
  }
}

void CREATEPLAYER_Stop() { g_preview = {}; }

const SEPLAYER* CREATEPLAYER_GetInfo() {
  if (SCREEN_GetCurrent() == kScreenVictory) return FEPLAYER_ShowcasePlayer();
  const FEPLAYER* figure = FEPLAYER_Slot(feplayer::kFirstSlot);
  return figure ? &figure->info : nullptr;
}

SEPLAYER* CREATEPLAYER_GetPreviewInfo() { return &g_preview.info; }

void CREATEPLAYER_Change(uint32_t bits) { g_preview.change |= bits; }
uint32_t CREATEPLAYER_ChangeWord() { return g_preview.change; }

int CREATEPLAYER_Update() {
  if (g_preview.running && OnCreationScreen() && g_preview.change) {
    std::vector<int> parts;
    g_preview.change = CREATEPLAYER_Parts(g_preview.change, &parts);
    const auto has = [&](int part) { return std::ranges::find(parts, part) != parts.end(); };
    if (has(kHead) || has(kFace)) NameFace(&g_preview.info);
    if (has(kHead)) LoadHead();
    if (has(kFace)) TakeSkin(&g_preview.info);
    if (has(kFace) || has(kTeam) || has(kBody)) Paint();
    if (has(kHeight)) ApplyHeight();
    if (has(kBuild)) ApplyBuild();
  }
  return Process_FEPlayer();
}
