#include "vaun/font/game_font.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/library.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/font/font.h"
#include "vaun/font/text_out.h"
#include "vaun/geom/braxel.h"

namespace {

constexpr char kResourceType[] = "vofont";
constexpr int kMaxSaves = 5;

struct GAMEFONTSLOT {
  const char* font_resource;
  const char* kerning_resource;
  uint8_t size = 12;
  // One for each render mode, since each driver draws only the fonts built for it.
  FONT* fonts[kFontMode3D + 1] = {};
  float scale = 1;  // of the last selection
};

GAMEFONTSLOT slots[] = {
    {"FNT_KOVGAME1", "KRN_GAME1"},
    {"FNT_KOVGAME2", "KRN_GAME2"},
    {"FNT_KOVTINY", "KRN_KOVTINY"},
    {"FNT_KOVSMALL", "KRN_KOVSMALL"},
    {"FNT_KOVREGULAR", "KRN_KOVREGULAR"},
    {"FNT_KOVBANNER", "KRN_KOVBANNER"},
    {"FNT_KOVSMALLBANNER", "KRN_KOVSMALLBANNER"},
    {"FNT_KOVSMALLER", "KRN_KOVSMALLER"},
};

// From kFontGame80 on.
constexpr float kGameScales[] = {0.8f, 0.9f, 0.75f, 0.65f};

constexpr std::pair<std::string_view, GameFontId> kLayoutFonts[] = {
    {"FONT_BANNER_MAIN", kFontBanner},
    {"FONT_BANNER_SUB", kFontSmallBanner},
    {"FONT_BUTTON_LARGE", kFontRegular},
    {"FONT_BUTTON_REGULAR", kFontSmall},
    {"FONT_BUTTON_SMALL", kFontTiny},
    {"FONT_BUTTON_BAR", kFontSmall},
    {"FONT_LABEL", kFontRegular},
    {"FONT_OBJECTS_SMALL", kFontSmall},
    {"FONT_STAT_TINY", kFontSmaller},
    {"FONT_STAT_SMALL", kFontSmall},
    {"FONT_STAT_LARGE", kFontRegular},
    {"FONT_STAT_TITLE_SMALL", kFontSmall},
    {"FONT_STAT_TITLE_MEDIUM", kFontRegular},
};

HMODULE library;
GAMEFONTSLOT* current;  // has a font
int current_id;
int render_mode = kFontModeNone;
int saved_ids[kMaxSaves];
int save_count;

bool IsScaled(int id) { return id >= kFontGame80 && id <= kFontGame65; }

// Null for an id that is none.
GAMEFONTSLOT* SlotOf(int id) {
  if (IsScaled(id)) return &slots[kFontGame1];
  return id >= 0 && id < std::ssize(slots) ? &slots[id] : nullptr;
}

std::span<const uint8_t> ResourceBytes(const char* name) {
  const HRSRC resource = library ? FindResourceA(library, name, kResourceType) : nullptr;
  if (!resource) return {};
  return {static_cast<const uint8_t*>(LockResource(LoadResource(library, resource))),
          SizeofResource(library, resource)};
}

// The slot's font of the present render mode; null while it is not built.
FONT* FontOf(const GAMEFONTSLOT& slot) { return slot.fonts[render_mode]; }

bool Build(GAMEFONTSLOT& slot) {
  FONT*& built = slot.fonts[render_mode];
  if (built) return true;
  built = FONT_create(FONTDESC_parse(ResourceBytes(slot.font_resource)));
  if (!built) {
    ERROR_report("Could not load %s from quillet.dll\n", slot.font_resource);
    return false;
  }
  FONT_tupdate(built);
  if (const void* pairs = FONT_LoadResource(slot.kerning_resource)) {
    FONT_setkerning(built, static_cast<const FONTKERNPAIR*>(pairs),
                    FONT_ResourceSize(slot.kerning_resource));
  }
  FONT_setstate(built, font::kKerning, 0);
  return true;
}

void Free(FONT*& font) {
  if (font) FONT_destroy(font);
  font = nullptr;
}

void Free(GAMEFONTSLOT& slot) {
  for (FONT*& font : slot.fonts) Free(font);
}

void EnterMode(FontRenderMode mode) {
  current = nullptr;
  if (mode != render_mode) FONT_setops(mode == kFontMode3D ? &FONT_3dops : &FONT_softops);
  render_mode = mode;
}

void FreeFontsOfPresentMode() {
  for (GAMEFONTSLOT& slot : slots) Free(slot.fonts[render_mode]);
}

// The software driver colours the sheet; the 3D driver tints its quads.
font::State ColourState() { return render_mode == kFontMode3D ? font::kTint : font::kForeground; }

int Round(float value) { return static_cast<int>(std::lrint(value)); }

struct Extent {
  float left, top, width, height;
};

// All 0 when the font is not built.
Extent Measure(int id, const char* text) {
  const GAMEFONTSLOT* slot = id == kFontCurrent ? current : SlotOf(id);
  Extent box = {};
  if (slot && FontOf(*slot))
    FONT_extent(FontOf(*slot), text, &box.left, &box.top, &box.width, &box.height);
  return box;
}

void Store(int* out, float value) {
  if (out) *out = Round(value);
}

// A driver need not answer for its states.
intptr_t DriverState(braxel::State state, intptr_t usual) {
  return g_braxel.getstate ? g_braxel.getstate(state) : usual;
}

int PrintIn3D(float x, float y, const char* text) {
  // Keeps the glyphs' edges off the boundary between two pixels.
  constexpr float kNudge = 0.1f;

  const intptr_t blend = DriverState(braxel::kBlend, braxel::kBlendAlpha);
  const intptr_t cull = DriverState(braxel::kCull, braxel::kCullNormal);
  g_braxel.setstate(braxel::kCull, braxel::kCullReversed);
  g_braxel.setstate(braxel::kBlend, braxel::kBlendAlpha);
  FONT_setclip(FontOf(*current), 0, 0, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height);
  const int result = FONT_drawtext(FontOf(*current), x + kNudge, y + kNudge, text);
  g_braxel.setstate(braxel::kCull, cull);
  g_braxel.setstate(braxel::kBlend, blend);
  return result;
}

}  // namespace

void FONT_LoadFontDll() {
  save_count = 0;
  char controls_path[MAX_PATH] = "";
  GetModuleFileNameA(GetModuleHandleA("Controls.dll"), controls_path, sizeof controls_path);
  const std::string path = controls_path;
  library = LoadLibraryA((path.substr(0, path.rfind('\\') + 1) + "quillet.dll").c_str());
  if (!library) {
    ERROR_report("Could not load quillet.dll\n");
    return;
  }
  FONT_UseSoft();
  FONT_startup();
}

void FONT_FreeFontDll() {
  for (GAMEFONTSLOT& slot : slots) Free(slot);
  FONT_UseSoft();
  FONT_shutdown();
  if (library) FreeLibrary(library);
  library = nullptr;
  render_mode = kFontModeNone;
}

const void* FONT_LoadResource(const char* name) { return ResourceBytes(name).data(); }
int FONT_ResourceSize(const char* name) { return static_cast<int>(ResourceBytes(name).size()); }

void FONT_Select(int id) {
  GAMEFONTSLOT* slot = SlotOf(id);
  if (!slot) {
    ERROR_report("FONT_Select: there is no font %d.\n", id);
    return;
  }
  current_id = id;
  current = Build(*slot) ? slot : nullptr;
  slot->scale = IsScaled(id) ? kGameScales[id - kFontGame80] : 1;
  FONT_SetScale(1, 1);
}

void FONT_ClearCurrent() { current = nullptr; }

void font_save() {
  if (save_count == kMaxSaves)
    ERROR_report("font_save: too many saves.\n");
  else
    saved_ids[save_count++] = current_id;
}

void font_restore() {
  if (save_count == 0)
    ERROR_report("font_restore: too many restores.\n");
  else
    FONT_Select(saved_ids[--save_count]);
}

void FONT_SetRenderMode(int mode) { EnterMode(mode == kFontMode3D ? kFontMode3D : kFontModeSoft); }
int FONT_GetRenderMode() { return render_mode; }
void FONT_UseSoft() { EnterMode(kFontModeSoft); }
void FONT_Use3D() { EnterMode(kFontMode3D); }

void FONT_RebuildSoft() {
  FreeFontsOfPresentMode();
  FONT_UseSoft();
}

void FONT_Rebuild3D() {
  FreeFontsOfPresentMode();
  FONT_Use3D();
  Build(slots[kFontGame2]);
  Build(slots[kFontGame1]);
}

void FONT_SetColour(uint32_t colour) {
  if (current) FONT_setstate(FontOf(*current), ColourState(), static_cast<int>(colour));
}

uint32_t FONT_GetColour() { return current ? FONT_getstate(FontOf(*current), ColourState()) : 0; }

void FONT_SetScaleAbs(float x, float y) {
  if (!current) return;
  FONT_setstatef(FontOf(*current), font::kScaleX, x);
  FONT_setstatef(FontOf(*current), font::kScaleY, y);
}

void FONT_SetScale(float x, float y) {
  if (current) FONT_SetScaleAbs(x * current->scale, y * current->scale);
}

int FONT_Height(int id) { return Round(Measure(id, "B").height); }

int FONT_TextWidth(int id, const char* text) {
  const Extent box = Measure(id, text);
  return Round(box.left + box.width);
}

void FONT_MeasureTextEx(const char* text, int* x, int* y, int* width, int* height) {
  const Extent box = Measure(kFontCurrent, text);
  Store(x, box.left);
  Store(y, box.top);
  Store(width, box.width);
  Store(height, box.height);
}

void FONT_MeasureText(const char* text, int* x, int* y, int* width, int* height) {
  FONT_MeasureTextEx(text, x, nullptr, width, nullptr);
  if (y || height) FONT_MeasureTextEx("B", nullptr, y, nullptr, height);
}

void FONT_MeasureTextN(const char* text, int count, int* x, int* y, int* width, int* height) {
  const std::string start(text, strnlen(text, std::max(count, 0)));
  FONT_MeasureTextEx(start.c_str(), x, y, width, height);
}

int FONT_PrintAt(int x, int y, const char* text) {
  if (!current || !*text) return 0;
  if (render_mode == kFontMode3D) return PrintIn3D(x, y, text);
  return FONT_drawtext(FontOf(*current), x, y, text);
}

int FONT_LayoutFontId(const char* name) {
  for (const auto& [known, id] : kLayoutFonts)
    if (known == name) return id;
  return kFontSmall;
}

int FONT_SlotSize(int slot) { return SlotOf(slot) ? SlotOf(slot)->size : 0; }

const FONTGLYPH* FONT_FindShapeGlyph(int code) {
  return code <= UINT8_MAX ? TEXT_findglyph(code) : nullptr;
}
