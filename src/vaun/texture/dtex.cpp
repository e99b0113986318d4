// The textures as they are kept in system memory: their heap, their slot types and their pixels.
#include "vaun/texture/dtex.h"

#include <bit>
#include <cstdio>
#include <new>

#include "platform/process.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/memory/memory_pool.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/texture/dtex_store.h"

uint32_t DTEX_generation;

namespace {

constexpr int kMaxSlotTypes = 32;
constexpr int kLargestOwnHeap = 12 << 20;
constexpr int kSmallestOwnHeap = 512 << 10;
constexpr int kOwnHeapStep = 256 << 10;
constexpr int kMipCountShift = 28;  // in a shape's position word

struct Store {
  void* heap;
  int pool;
  int type_count;
  std::array<DTEX_SlotType, kMaxSlotTypes> types;
};
Store g_store;

bool EnsureHeap() {
  for (int size = kLargestOwnHeap; !g_store.heap && size >= kSmallestOwnHeap;
       size -= kOwnHeapStep) {
    DTEX_init(size);
  }
  return g_store.heap;
}

void* Allocate(const char* name, int bytes, int flags = 0) {
  return EnsureHeap() ? MEM_alloc(name, bytes, g_store.pool | flags) : nullptr;
}

bool IsTextureSize(int width, int height) {
  return width == height && width > 0 && width <= kMaxShapeHeight &&
         std::has_single_bit(static_cast<unsigned>(width));
}

int ChainBytes(int width, int format, int mipword) {
  int level_bytes = width * width * DTEX_formatinfo(format).bytes;
  int bytes = level_bytes;
  for (int level = 0; level < braxel::MipLevels(mipword); ++level) bytes += level_bytes /= 4;
  return bytes;
}

// The slot type for a request, registered now if it is the first of its kind.
DTEX_SlotType& DTEX_findtype(int width, int format, int palettetype, int mipword) {
  DTEX_chooseformat(&format, &palettetype);
  for (DTEX_SlotType& type : DTEX_slottypes()) {
    if (type.width == width && type.format == format && type.palettetype == palettetype &&
        type.mipword == mipword) {
      return type;
    }
  }
  if (g_store.type_count == kMaxSlotTypes) {
    PRINT_channel(kChannelGraphics,
                  "[DTEXTURE] dtexture Error too many different texture types used\n Try using "
                  "more textures of the same width/mipmap levels/ pixel format\n");
    ExitProcess(-1);
  }
  return g_store.types[g_store.type_count++] = {width, format, palettetype, mipword,
                                                ChainBytes(width, format, mipword)};
}

// The pixels start out clear, since the card may be sent them before they are given.
SHAPE* NewPixelBlock(const DTEX_SlotType& type, const char* name) {
  const int bytes = sizeof(SHAPE) + type.bytes;
  auto* shape = static_cast<SHAPE*>(Allocate(name, bytes));
  if (!shape) return nullptr;
  MEM_clear(shape, bytes);
  shape->type = DTEX_formatinfo(type.format).shapetype;
  shape->width = shape->height = type.width;
  shape->position = static_cast<uint32_t>(braxel::MipLevels(type.mipword)) << kMipCountShift;
  return shape;
}

void Free(DTEX_Texture* texture) {
  MEM_free(texture->palette);
  MEM_free(texture->shape);
  MEM_free(texture);
}

// The link that points at a texture; it is never followed, since it may be stale.
DTEX_Texture** FindLink(const DTEX_Texture* texture) {
  for (DTEX_SlotType& type : DTEX_slottypes()) {
    for (DTEX_Texture** link = &type.newest; *link; link = &(*link)->older) {
      if (*link == texture) return link;
    }
  }
  return nullptr;
}

}  // namespace

std::span<DTEX_SlotType> DTEX_slottypes() {
  return std::span(g_store.types).first(g_store.type_count);
}

int DTEX_init(int size) {
  if (size <= 0) return 0;
  if (g_store.heap) DTEX_reset();
  const int pool = MEM_freepoolnumber();
  void* heap = pool < kMemPoolCount ? PAGE_alloc(&size) : nullptr;
  if (!heap) return 0;
  if (!MEM_createpool(pool, "DTEX", heap, size, {.tail_bytes = 4, .guards = true, .names = true})) {
    PAGE_free(heap);
    return 0;
  }
  g_store.heap = heap;
  g_store.pool = pool;
  return 1;
}

void DTEX_reset() {
  DTEX_releaseall();
  ++DTEX_generation;
  if (g_store.heap) {
    MEM_deletepool(g_store.pool);
    PAGE_free(g_store.heap);
  }
  g_store = {};
}

DTEX_Texture* DTEX_create(int width, int height, int format, int palettetype, int mipword,
                          const char* name) {
  if (!IsTextureSize(width, height)) return nullptr;
  // From the top, so that the small records do not split the room that pixels need.
  void* record = Allocate(name, sizeof(DTEX_Texture), kMemTop);
  if (!record) return nullptr;
  DTEX_SlotType& type = DTEX_findtype(width, format, palettetype, mipword);
  auto* texture = new (record) DTEX_Texture{
      .type = &type,
      .older = type.newest,
      .number = type.count,
      .requestedformat = format,
      .requestedpalettetype = palettetype,
  };
  std::snprintf(texture->name, sizeof texture->name, "%.8s", name ? name : "");

  const bool needs_palette = type.format == TEXTURE_INDEX_4 || type.format == TEXTURE_INDEX_8;
  texture->shape = NewPixelBlock(type, texture->name);
  if (needs_palette) texture->palette = Allocate(texture->name, kTexturePaletteBytes);
  if (!texture->shape || (needs_palette && !texture->palette)) {
    Free(texture);
    return nullptr;
  }
  type.newest = texture;
  ++type.count;
  return texture;
}

void DTEX_destroy(DTEX_Texture* texture) {
  DTEX_Texture** link = FindLink(texture);
  if (!link) {
    ERROR_report("DTEX - DTEX_destroy error, texture not in list\n");
    return;
  }
  DTEX_evict(texture);
  *link = texture->older;
  --texture->type->count;
  Free(texture);
}

void DTEX_update(DTEX_Texture* texture, const void* pixels, const void* palette) {
  if (!texture) return;
  if (pixels) {
    const DTEX_SlotType& type = *texture->type;
    DTEX_convert(texture->requestedformat, texture->requestedpalettetype, type.format,
                 type.palettetype, pixels, texture->shape->pixels(), palette, texture->palette,
                 type.bytes);
    if (palette && texture->palette) texture->palette_is_valid = true;
  }
  texture->card_is_current = false;
}

int DTEX_lock(DTEX_Texture* texture, DTEX_LockInfo* info) {
  if (!texture) return 0;
  *info = {texture->number,          texture->shape,        texture->shape->pixels(),
           texture->valid_palette(), texture->type->format, texture->requestedformat};
  return 1;
}

void DTEX_unlock(DTEX_Texture* texture) {
  if (texture) texture->card_is_current = false;
}

void DTEX_registertype(int round, int count, int width, int height, int format, int palettetype,
                       int mipword) {
  if (!IsTextureSize(width, height) || round < 0 || round >= kUploadRounds) return;
  DTEX_findtype(width, format, palettetype, mipword).slots[round] = count;
}
