// The font driver that keeps the glyph sheet as a dynamic texture and draws quads with it.
#include <new>
#include <vector>

#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/font/font.h"
#include "vaun/font/font_driver.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/pixels/blend.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/prepare.h"

namespace {

constexpr int kSmallestSide = 32;
constexpr int kLargestSide = 256;
constexpr int kBlendByTable = 4;  // for braxel::kBlendTableMode

// How the driver blends on an 8-bit display.
struct BlendTable {
  uint8_t lookup[kLookupBytes];
  uint8_t* rows[16];
};

struct CardTexture {
  GlyphSheet sheet;
  int side;
  DTEX_Texture* texture;
  uint32_t generation;
  BlendTable* table;

  // A reset of the texture heap takes the texture away without a word.
  bool lost() const { return !texture || generation != DTEX_generation; }
};
CardTexture* g_current;

// Sets a driver state until the end of the scope.
class ScopedState {
 public:
  ScopedState(int state, intptr_t value)
      : state_(state),
        before_(g_braxel.getstate(state)),
        accepted_(g_braxel.setstate(state, value)) {}
  ~ScopedState() { g_braxel.setstate(state_, before_); }

  bool accepted() const { return accepted_; }

 private:
  const int state_;
  const intptr_t before_;
  const bool accepted_;
};

void* Allocate(int size) { return MEM_alloc("FONT_dtexfalloc", size, MEM_defaultflags); }
void Free(void* block) { MEM_free(block); }

bool DisplayIsIndexed() { return DISPLAYINFO.depth == 8; }

bool MakeTexture(CardTexture& card) {
  card.texture = DTEX_create(card.side, card.side, TEXTURE_INDEX_4, PALETTE_ARGB_8888, 0, "FONT");
  card.generation = DTEX_generation;
  return card.texture;
}

bool SendSheet(CardTexture& card) {
  if (card.lost() && !MakeTexture(card)) return false;
  const GlyphSheet& sheet = card.sheet;
  if (!sheet.levels) return true;
  const int pitch = card.side / 2;
  std::vector<uint8_t> texels(pitch * card.side);
  for (int y = 0; y < std::min(sheet.height, card.side); ++y) {
    for (int i = 0; i < std::min(sheet.rowbytes(), pitch); ++i) {
      const uint8_t pair = sheet.levels[y * sheet.rowbytes() + i];
      texels[y * pitch + i] = pair << 4 | pair >> 4;  // a texture has its left pixel low
    }
  }
  DTEX_update(card.texture, texels.data(), sheet.ramp.data());
  return true;
}

void BuildBlendTable(CardTexture& card) {
  const ScopedState mode(braxel::kBlendTableMode, kBlendByTable);
  if (!mode.accepted()) return;
  if (!card.table) card.table = static_cast<BlendTable*>(Allocate(sizeof(BlendTable)));
  if (!card.table) return;
  BLEND_buildlookup(card.sheet.PremultipliedRamp().data(), card.table->lookup);
  for (int level = 0; level < 16; ++level) {
    card.table->rows[level] = card.table->lookup + level * kLookupRowBytes;
  }
}

void* Create(int width, int height) {
  void* block = Allocate(sizeof(CardTexture));
  if (!block) return nullptr;
  const int side =
      std::clamp(TEXTURES_NextPow2(std::max(width, height)), kSmallestSide, kLargestSide);
  auto* card = new (block) CardTexture{{width, height}, side};
  if (MakeTexture(*card)) return card;
  Free(block);
  return nullptr;
}

int Upload(void* record, const uint8_t* levels, const uint32_t* ramp) {
  CardTexture& card = *static_cast<CardTexture*>(record);
  card.sheet.Take(levels, ramp);
  if (!SendSheet(card)) return 0;
  if (DisplayIsIndexed()) BuildBlendTable(card);
  return 1;
}

void Destroy(void* record) {
  auto* card = static_cast<CardTexture*>(record);
  if (g_current == card) g_current = nullptr;
  if (!card->lost()) DTEX_destroy(card->texture);
  Free(card->table);
  Free(card);
}

int Begin(void* record) {
  g_current = static_cast<CardTexture*>(record);
  if (g_current->lost()) SendSheet(*g_current);
  DTEX_settexture(g_current->texture);
  return 1;
}

int Draw(int count, GLYPHQUAD* quads, const int* indices) {
  if (!g_current) return 0;
  if (g_current->lost()) Begin(g_current);
  if (g_current->lost()) return 0;

  count &= kQuadCountMask;
  const float texel = 1.0f / g_current->side;
  for (GLYPHQUAD& quad : std::span(quads, count)) {
    for (BRAXELVERTEX& corner : quad.corner) {
      corner.u *= texel;
      corner.v *= texel;
    }
  }

  const auto* vertices = reinterpret_cast<const BRAXELVERTEX*>(quads);
  if (DisplayIsIndexed() && g_current->table) {
    const ScopedState mode(braxel::kBlendTableMode, kBlendByTable);
    const ScopedState table(braxel::kBlendTable,
                            reinterpret_cast<intptr_t>(g_current->table->rows));
    g_braxel.drawquadmesh(count, vertices, indices);
  } else {
    g_braxel.drawquadmesh(count, vertices, indices);
  }
  return 1;
}

}  // namespace

const FONTOPS FONT_3dops = {Create, Upload, Destroy, Begin, Draw, Allocate, Free};
