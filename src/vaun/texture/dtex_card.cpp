// The textures on the card: sharing out its memory, and paging within a slot type.
#include <utility>
#include <vector>

#include "vaun/core/diagnostics/error.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/texture/dtex_store.h"

namespace {

bool g_uploaded;
DTEX_NotifyHook g_notify;
std::array<BRAXELTEXTURE, 2> g_bound;  // by texture unit

BRAXELTEXTURE& BoundOnUnitOf(const DTEX_Texture* texture) {
  return g_bound[braxel::MipStage(texture->type->mipword) != 0];
}

bool IsId(const DTEX_Texture* texture) {
  return reinterpret_cast<uintptr_t>(texture) <= kLastTextureId;
}

void BindId(BRAXELTEXTURE id) {
  g_bound = {};
  g_braxel.settexture(id);
}

void Unlink(DTEX_Texture* texture) {
  DTEX_SlotType& type = *texture->type;
  DTEX_Texture* const before = texture->more_recent;
  DTEX_Texture* const after = texture->less_recent;
  (before ? before->less_recent : type.most_recent) = after;
  (after ? after->more_recent : type.least_recent) = before;
}

void LinkBetween(DTEX_Texture* texture, DTEX_Texture* before, DTEX_Texture* after) {
  DTEX_SlotType& type = *texture->type;
  texture->more_recent = before;
  texture->less_recent = after;
  (before ? before->less_recent : type.most_recent) = texture;
  (after ? after->more_recent : type.least_recent) = texture;
}

DTEX_Notice NoticeOf(const DTEX_Texture& texture) {
  return {texture.type->width, texture.requestedformat, texture.name};
}

void MoveIn(DTEX_Texture* texture, BRAXELTEXTURE handle, const DTEX_Texture* outgoing) {
  if (g_notify) {
    const DTEX_Notice in = NoticeOf(*texture);
    const DTEX_Notice out = outgoing ? NoticeOf(*outgoing) : DTEX_Notice{};
    g_notify(&in, outgoing ? &out : nullptr);
  }
  texture->handle = handle;
  texture->card_is_current = false;
  LinkBetween(texture, nullptr, texture->type->most_recent);
}

bool TakeFreeMemory(DTEX_Texture* texture) {
  const DTEX_SlotType& type = *texture->type;
  const BRAXELTEXTURE handle =
      g_braxel.talloc(type.width, type.width, type.format, type.palettetype, type.mipword);
  if (handle) MoveIn(texture, handle, nullptr);
  return handle != 0;
}

bool TakeOldestSlot(DTEX_Texture* texture) {
  DTEX_Texture* const oldest = texture->type->least_recent;
  if (!oldest) return false;
  Unlink(oldest);
  MoveIn(texture, std::exchange(oldest->handle, 0), oldest);
  return true;
}

void SendPixels(DTEX_Texture* texture) {
  g_braxel.tupdate(texture->handle, texture->shape->pixels(), texture->valid_palette());
  texture->card_is_current = true;
}

// False when the card is full.
bool DTEX_uploadone(DTEX_Texture* texture) {
  if (texture->handle) {
    ERROR_report(
        "[DTEX] Error - trying to upload a texture thats already uploaded.\n Texture %s.\n",
        texture->name);
    return true;
  }
  if (!TakeFreeMemory(texture)) return false;
  SendPixels(texture);
  return true;
}

void ReportNoMemory() { ERROR_report("D3D Error - Not enough texture memory.\n"); }

// Outside the registered rounds every type gets one texture a round.
int SlotsInRound(const DTEX_SlotType& type, int round) {
  return round >= 0 && round < kUploadRounds ? type.slots[round] : 1;
}

}  // namespace

bool DTEX_isuploaded() { return g_uploaded; }

void DTEX_setnotify(DTEX_NotifyHook hook) { g_notify = hook; }

int DTEX_upload() {
  std::vector<DTEX_Texture*> waiting;  // the next texture of each type that has one
  for (const DTEX_SlotType& type : DTEX_slottypes()) {
    if (type.newest) waiting.push_back(type.newest);
  }
  g_uploaded = true;

  // Within a round the types take turns, a texture in each pass.
  int round = -1;
  for (int pass = 0; !waiting.empty();) {
    bool any = false;
    for (DTEX_Texture*& next : waiting) {
      if (SlotsInRound(*next->type, round) <= pass) continue;
      if (!DTEX_uploadone(next)) {
        DTEX_checkresident();
        return round;
      }
      next = next->older;
      any = true;
    }
    std::erase(waiting, nullptr);
    pass = any ? pass + 1 : 0;
    if (!any) ++round;
  }
  // The pass that finds nothing left ends its round.
  return DTEX_slottypes().empty() ? round : round + 1;
}

void DTEX_checkresident() {
  g_uploaded = true;
  for (const DTEX_SlotType& type : DTEX_slottypes()) {
    if (type.newest && !type.newest->handle) ReportNoMemory();
  }
}

void DTEX_releaseall() {
  BRAXEL_resettextures();
  g_bound = {};
  for (DTEX_SlotType& type : DTEX_slottypes()) {
    for (DTEX_Texture* texture = type.newest; texture; texture = texture->older) {
      texture->handle = 0;
    }
    type.most_recent = type.least_recent = nullptr;
  }
  g_uploaded = false;
}

void DTEX_evict(DTEX_Texture* texture) {
  if (!texture->handle) return;
  Unlink(texture);
  if (BoundOnUnitOf(texture) == texture->handle) BoundOnUnitOf(texture) = 0;
  if (g_braxel.tfree) g_braxel.tfree(texture->handle);
  texture->handle = 0;
}

void DTEX_touch(DTEX_Texture* texture) {
  if (!g_uploaded || !texture) return;
  if (texture->handle) {
    Unlink(texture);
    LinkBetween(texture, nullptr, texture->type->most_recent);
  } else if (!TakeFreeMemory(texture) && !TakeOldestSlot(texture)) {
    // Free memory comes first: a texture made after the upload has had no share yet.
    ReportNoMemory();
    return;
  }
  if (!texture->card_is_current) {
    BindId(0);
    SendPixels(texture);
  }
}

void DTEX_demote(DTEX_Texture* texture) {
  if (!texture || !texture->handle) return;
  Unlink(texture);
  LinkBetween(texture, texture->type->least_recent, nullptr);
}

void DTEX_settexture(DTEX_Texture* texture) {
  if (IsId(texture)) return BindId(reinterpret_cast<BRAXELTEXTURE>(texture));
  if (!g_uploaded) return BindId(0);
  DTEX_touch(texture);
  g_braxel.settexture(BoundOnUnitOf(texture) = texture->handle);
}

bool DTEX_isbound(const DTEX_Texture* texture) {
  return !IsId(texture) && texture->handle && texture->card_is_current &&
         BoundOnUnitOf(texture) == texture->handle;
}
