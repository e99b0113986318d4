// Lets code that was written for the driver's own textures use dynamic ones.
#include "vaun/geom/braxel.h"
#include "vaun/texture/dtex_store.h"

namespace {

bool g_passThrough;

DTEX_Texture* TextureOf(BRAXELTEXTURE handle) { return reinterpret_cast<DTEX_Texture*>(handle); }

}  // namespace

void DTEX_passthrough_on() { g_passThrough = true; }
void DTEX_passthrough_off() { g_passThrough = false; }

BRAXELTEXTURE DTEX_drv_talloc(int width, int height, int format, int palettetype, int mipword) {
  if (!g_passThrough) return g_braxel.talloc(width, height, format, palettetype, mipword);
  return reinterpret_cast<BRAXELTEXTURE>(
      DTEX_create(width, height, format, palettetype, mipword, "BRAXEL"));
}

void DTEX_drv_tupdate(BRAXELTEXTURE texture, const void* pixels, const void* palette) {
  if (!g_passThrough) return g_braxel.tupdate(texture, pixels, palette);
  DTEX_update(TextureOf(texture), pixels, palette);
}

void DTEX_drv_settexture(BRAXELTEXTURE texture) {
  if (!g_passThrough) return g_braxel.settexture(texture);
  if (!DTEX_isuploaded()) DTEX_upload();
  DTEX_settexture(TextureOf(texture));
}

void DTEX_drv_treset() {
  if (!g_passThrough) return BRAXEL_resettextures();
  DTEX_reset();
}
