#include "game/render/arena/scoreboard.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/render/arena/arena.h"
#include "game/render/arena/painted_texture.h"
#include "game/render/camera.h"
#include "game/render/model/model.h"
#include "game/render/model/model_draw.h"
#include "game/render/renderer.h"
#include "game/render/startup/resources.h"
#include "game/render/textures/texture_table.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/camera.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"
#include "vaun/core/memory/memory.h"
#include "vaun/font/font.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/geom.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/prepare.h"
#include "vaun/texture/render_state.h"

namespace {

using namespace model;

constexpr uint32_t kBoardPiece = 0x4000;  // the model format's mark of a scoreboard piece
constexpr uint32_t kHardwareOnlyPart = 0x40;
constexpr int kMaxScreens = 7;
constexpr int kPanelSide = 256;
constexpr uint32_t kTextColour = 0xFFC56210;
constexpr uint32_t kNameColour = 0xFFFFFFFF;
constexpr uint32_t kFittedGround = 0xFF080808;
constexpr int kTicksPerSecond = 60;
constexpr int kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int kRegulationPeriods = 4;
constexpr int kBonusFouls = 5, kOvertimeBonusFouls = 4;
constexpr int kNoShotClock = -2;
constexpr int kWideTitle = 155;
constexpr int kHome = 0, kAway = 1;

// The fonts of the board, in the order of the resource slots: the labels, the figures, the rows
// and the team names.
enum BoardFont : int { kLabelFont, kFigureFont, kRowFont, kNameFont, kBoardFonts };

enum Align : int { kLeft, kCentred, kRight };

struct Rect {
  int x, y, w, h;
};

struct Panel {
  MODELPART* part = nullptr;
  PAINTEDTEXTURE painted;
};

struct Board {
  MODEL* model = nullptr;
  MODELPIECE* body = nullptr;
  std::vector<MODELPIECE*> screens;
  bool historic = false;
  Panel main, home, away;
  float aspectwidth = 0, aspectheight = 0;
  std::array<FONT*, kBoardFonts> fonts{};
  bool drawn = false;
  // What the panels show; unknown until the first paint.
  bool mainknown = false;
  SCOREBOARDMAIN shown{};
  bool rowsknown[2] = {};
  SCOREBOARDROW rows[2][kScoreboardRows]{};
  bool namespainted = false;
  SCOREBOARDPAINTS paints{};
  // The named-texture tools' lock.
  DTEX_Texture* locked = nullptr;
  WINDOW* lockedwindow = nullptr;
  DRAWSTATE lockedstate{};
};
Board g_board;
int g_heldPeriod = -1;

const SHAPEFILE* Shapes(int slot) { return static_cast<const SHAPEFILE*>(RENDINIT_Block(slot)); }
const SHAPEFILE* CommonShapes() { return Shapes(kSlotCommonShapes); }

SHAPE* Find(const SHAPEFILE* file, const char* name) {
  return file ? SHAPE_findentry(file, name) : nullptr;
}

bool PartIs(const MODELPART& part, const char* tag) {
  return std::strncmp(part.tag, tag, kTagBytes) == 0;
}

MODELPART* FindPart(MODELPIECE* piece, const char* tag) {
  if (!piece) return nullptr;
  for (MODELPART& part : piece->parts)
    if (PartIs(part, tag)) return &part;
  return nullptr;
}

std::string_view NameOf(const MODELPIECE& piece) {
  return {piece.name, strnlen(piece.name, kNameBytes)};
}

// ---- Fonts ----

FONT* MakeFont(int slot) {
  void* block = RENDINIT_Block(slot);
  if (!block) return nullptr;
  const FONTDESC* description = FONTDESC_parse(
      {static_cast<const uint8_t*>(block), static_cast<size_t>(MEM_blocksize(block))});
  return description ? FONT_create(description) : nullptr;
}

// The board's texts are painted into its textures, so its fonts blend into a window whatever the
// driver of the screen's fonts.
void MakeFonts() {
  const int mode = FONT_GetRenderMode();
  FONT_setops(&FONT_softops);
  static constexpr int kSlots[kBoardFonts] = {kSlotScoreFont, kSlotScoreFont + 1,
                                              kSlotScoreFont + 2, kSlotScoreFont + 3};
  for (int font = 0; font < kBoardFonts; ++font) {
    g_board.fonts[font] = MakeFont(kSlots[font]);
    if (g_board.fonts[font]) FONT_tupdate(g_board.fonts[font]);
  }
  FONT_setops(mode == kFontMode3D ? &FONT_3dops : &FONT_softops);
}

void FreeFonts() {
  for (FONT*& font : g_board.fonts) {
    if (font) FONT_destroy(font);
    font = nullptr;
  }
}

int TextWidth(FONT* font, const char* text) {
  if (!font) return 0;
  float width = 0;
  FONT_extent(font, text, nullptr, nullptr, &width, nullptr);
  return static_cast<int>(std::lround(width));
}

void Print(int which, int x, int y, Align align, const char* text, uint32_t colour = kTextColour) {
  FONT* font = g_board.fonts[which];
  if (!font || !text[0]) return;
  if (static_cast<uint32_t>(FONT_getstate(font, font::kForeground)) != colour) {
    FONT_setstate(font, font::kForeground, static_cast<int>(colour));
    FONT_makeramp(font);
    FONT_tupdate(font);
  }
  const int width = TextWidth(font, text);
  if (align == kCentred) x -= width / 2;
  if (align == kRight) x -= width;
  FONT_drawtext(font, static_cast<float>(x), static_cast<float>(y), text);
}

void PrintNumber(int which, int x, int y, Align align, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  Print(which, x, y, align, text);
}

// ---- Digit glyphs ----

// The glyph of a character, or the '.' glyph in its place; null when neither is there.
const SHAPE* Glyph(char character) {
  const SHAPEFILE* common = CommonShapes();
  char name[5] = {'m', 'e', 'd', character == ' ' ? '0' : character, 0};
  if (const SHAPE* glyph = Find(common, name)) return glyph;
  return Find(common, "med.");
}

int GlyphWidth(const char* text) {
  int width = 0, count = 0;
  for (const char* c = text; *c; ++c) {
    const SHAPE* glyph = Glyph(*c);
    if (!glyph) continue;
    width += glyph->width + 1;
    ++count;
  }
  return count ? width - 1 : 0;
}

void DrawGlyphs(int x, int y, int align, const char* text) {
  const int width = GlyphWidth(text);
  if (align == kCentred) x -= width / 2;
  if (align == kRight) x -= width;
  for (const char* c = text; *c; ++c) {
    const SHAPE* glyph = Glyph(*c);
    if (!glyph) continue;
    if (*c != ' ') SHAPE_draw(glyph, x, y);
    x += glyph->width + 1;
  }
}

void GlyphNumber(int x, int y, int align, int value) {
  SCOREBOARD_DrawText(x, y, align, "%d", value);
}

// ---- The values shown ----

bool ShotClockOn() { return GAMESETUP.shotclock != 0; }

// As the overlay's score bar shows the game clock.
void FormatClock(char* out, size_t size) {
  const int g = MATCHGLOBALS.gameclock;
  if ((g + 5) / kTicksPerMinute != 0) {
    std::snprintf(out, size, "%2d:%02d", (g + 55) / kTicksPerMinute, ((g + 55) / 60) % 60);
    return;
  }
  const int tenths = (g + 5) / 6;
  std::snprintf(out, size, "%2d.%1d ", tenths / 10, tenths % 10);
}

int ShownPeriod() { return g_heldPeriod >= 0 ? g_heldPeriod : MATCHGLOBALS.period; }

bool ShotClockShown() { return ShotClockOn() && MATCHGLOBALS.shotclock < MATCHGLOBALS.gameclock; }

const SEPLAYER* OnCourtPlayer(int side, int row, int* roster) {
  const int index = TEAMRECS[side].lineup.index[row];
  *roster = index;
  if (index < 0 || index >= kMatchRosterSize) return nullptr;
  return &(side == kHome ? MATCHSETUP.home : MATCHSETUP.away).players[index];
}

int ShootoutCount() {
  return std::clamp<int>(MATCHGLOBALS.shootoutcount, 0, kMaxShootoutContestants);
}

// ---- Painting ----

void ClearRects(std::initializer_list<Rect> rects) {
  for (const Rect& r : rects) WINDOW_fillrect(r.x, r.y, r.w, r.h, 0);
}

void DrawLogo(int side, int x, int y) {
  const auto* file = static_cast<const SHAPEFILE*>(
      RENDINIT_SideBlock(side == kHome ? kSideHomeCommon : kSideAwayCommon));
  if (const SHAPE* logo = Find(file, "slog")) SHAPE_draw(logo, x, y);
}

void UpperCase(const char* from, size_t size, char* out, size_t out_size) {
  size_t i = 0;
  for (; i < size && i + 1 < out_size && from[i]; ++i)
    out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(from[i])));
  out[i] = 0;
}

void TeamName(int side, char* out, size_t size) {
  const SETEAM& team = side == kHome ? MATCHSETUP.home_team : MATCHSETUP.away_team;
  UpperCase(team.TEAMNAME, sizeof team.TEAMNAME, out, size);
}

template <typename Paint>
void PaintPanel(Panel& panel, Paint paint) {
  if (!PAINTED_Begin(panel.painted)) return;
  paint();
  PAINTED_End(panel.painted);
}

void PaintPeriod(const SCOREBOARDMAIN& v, int x, int ot_y, int digit_y) {
  if (v.period < kRegulationPeriods) {
    GlyphNumber(x, digit_y, kCentred, v.period + 1);
  } else if (v.score[kHome] == v.score[kAway] || MATCHGLOBALS.gameclock != 0) {
    Print(kFigureFont, x, ot_y, kCentred, "OT");
  }
}

void PaintMain(const SCOREBOARDMAIN& v) {
  ClearRects({{92, 14, 72, 26},
              {115, 83, 26, 26},
              {19, 114, 47, 26},
              {191, 114, 47, 26},
              {103, 145, 51, 34},
              {13, 196, 51, 45},
              {193, 196, 51, 45},
              {24, 200, 207, 40}});
  DrawLogo(kAway, 14, 14);
  DrawLogo(kHome, 185, 14);
  const SHAPEFILE* common = CommonShapes();
  for (const auto& [side, x] : {std::pair{kHome, 178}, std::pair{kAway, 6}})
    if (const SHAPE* lamp = Find(common, v.bonus[side] ? "bpen" : "gpen")) SHAPE_draw(lamp, x, 167);
  char clock[16];
  FormatClock(clock, sizeof clock);
  SCOREBOARD_DrawText(128, 17, kCentred, "%s", clock);
  if (!GAMESETUP.threepoint) {
    PaintPeriod(v, 128, 87, 87);
    const bool to_give = MATCHGLOBALS.foullimit != 0;
    const int* fouls = to_give ? v.tofoul : v.fouls;
    PrintNumber(kFigureFont, 40, 200, kCentred, fouls[kAway]);
    PrintNumber(kFigureFont, 216, 200, kCentred, fouls[kHome]);
    PrintNumber(kFigureFont, 40, 220, kCentred, v.timeouts[kAway]);
    PrintNumber(kFigureFont, 216, 220, kCentred, v.timeouts[kHome]);
    PrintNumber(kFigureFont, 64, 118, kRight, v.score[kAway]);
    PrintNumber(kFigureFont, 236, 118, kRight, v.score[kHome]);
    if (ShotClockShown()) GlyphNumber(128, 150, kCentred, v.shotclock);
    Print(kLabelFont, 128, 203, kCentred, to_give ? "FOULS TO GIVE" : "TEAM FOULS");
    Print(kLabelFont, 128, 223, kCentred, "TIMEOUTS LEFT");
  }
  if (!g_board.namespainted) {
    char name[32];
    TeamName(kAway, name, sizeof name);
    Print(kNameFont, 41, 87, kCentred, name, kNameColour);
    TeamName(kHome, name, sizeof name);
    Print(kNameFont, 213, 87, kCentred, name, kNameColour);
    g_board.namespainted = true;
  }
}

void PaintTitle(const char* title) {
  if (TextWidth(g_board.fonts[kFigureFont], title) >= kWideTitle) {
    Print(kRowFont, 91, 36, kLeft, title);
  } else {
    Print(kFigureFont, 91, 34, kLeft, title);
  }
}

void PaintRow(int y, int number, const char* name, const int* figures, int half) {
  char text[16];
  if (number < 0) {
    std::snprintf(text, sizeof text, "00");
  } else {
    std::snprintf(text, sizeof text, "%d", number);
  }
  Print(kRowFont, 26 + half, y, kRight, text);
  Print(kRowFont, 42, y, kLeft, name);
  if (!figures) return;
  for (int i = 0; i < 3; ++i) {
    std::snprintf(text, sizeof text, "%d", figures[i]);
    Print(kRowFont, 162 + 32 * i + half, y, kRight, text);
  }
}

void PaintShootoutRows(int side, int half) {
  const int count = ShootoutCount();
  const int first = side == kHome ? 0 : 5, last = side == kHome ? std::min(count, 5) : count;
  for (int i = first; i < last; ++i) {
    const SEPLAYER& player = ShootoutContestants[i].player;
    char first_name[24], last_name[24], name[48];
    UpperCase(player.FNAME, sizeof player.FNAME, first_name, sizeof first_name);
    UpperCase(player.NAME, sizeof player.NAME, last_name, sizeof last_name);
    std::snprintf(name, sizeof name, "%s %s", first_name, last_name);
    PaintRow(125 + 22 * (i - first), player.NUMBER < 0 ? -1 : player.NUMBER, name, nullptr, half);
  }
}

void PaintPlayers(int side) {
  ClearRects({{89, 32, 155, 22}, {13, 94, 229, 146}});
  const bool shootout = GAMESETUP.threepoint != 0;
  DrawLogo(shootout ? kHome : side, 14, 14);
  char title[32];
  if (shootout) {
    std::snprintf(title, sizeof title, "3 PT. SHOOTOUT");
  } else {
    TeamName(side, title, sizeof title);
  }
  PaintTitle(title);
  Print(kRowFont, 26, 103, kCentred, "#");
  Print(kRowFont, 42, 103, kLeft, "NAME");
  const int half = TextWidth(g_board.fonts[kRowFont], "00") / 2;
  if (shootout) return PaintShootoutRows(side, half);
  for (const auto& [label, x] : {std::pair{"P", 162}, std::pair{"A", 194}, std::pair{"F", 226}})
    Print(kRowFont, x, 103, kCentred, label);
  for (int row = 0; row < kScoreboardRows; ++row) {
    int roster = 0;
    const SEPLAYER* player = OnCourtPlayer(side, row, &roster);
    if (!player) continue;
    char name[24];
    UpperCase(player->NAME, sizeof player->NAME, name, sizeof name);
    const SCOREBOARDROW values = SCOREBOARD_PlayerValues(side, row);
    const int figures[3] = {values.points, values.assists, values.fouls};
    PaintRow(125 + 22 * row, values.number, name, figures, half);
  }
}

void PaintHistoric(const SCOREBOARDMAIN& v) {
  ClearRects({{47, 60, 48, 25},
              {158, 60, 48, 25},
              {114, 60, 22, 25},
              {47, 94, 31, 106},
              {86, 94, 30, 106},
              {134, 94, 32, 106},
              {174, 94, 32, 106},
              {48, 211, 158, 24}});
  char clock[16];
  FormatClock(clock, sizeof clock);
  SCOREBOARD_DrawText(127, 213, kCentred, "%s", clock);
  if (v.period < kRegulationPeriods) {
    GlyphNumber(125, 64, kCentred, v.period + 1);
  } else if (v.score[kHome] == v.score[kAway] || MATCHGLOBALS.gameclock != 0) {
    Print(kFigureFont, 125, 60, kCentred, "OT");
  }
  PrintNumber(kFigureFont, 95, 64, kRight, v.score[kAway]);
  PrintNumber(kFigureFont, 206, 64, kRight, v.score[kHome]);
  for (int side : {kHome, kAway}) {
    const int number_x = side == kHome ? 166 : 78, fouls_x = side == kHome ? 206 : 116;
    for (int row = 0; row < kScoreboardRows; ++row) {
      int roster = 0;
      if (!OnCourtPlayer(side, row, &roster)) continue;
      const SCOREBOARDROW values = SCOREBOARD_PlayerValues(side, row);
      const int y = 94 + 21 * row;
      if (values.number < 0) {
        Print(kFigureFont, number_x, y, kRight, "00");
      } else {
        PrintNumber(kFigureFont, number_x, y, kRight, values.number);
      }
      PrintNumber(kFigureFont, fouls_x, y, kRight, values.fouls);
    }
  }
}

bool RowsChanged(int side) {
  bool changed = !g_board.rowsknown[side];
  for (int row = 0; row < kScoreboardRows; ++row) {
    const SCOREBOARDROW now = SCOREBOARD_PlayerValues(side, row);
    if (!(now == g_board.rows[side][row])) changed = true;
    g_board.rows[side][row] = now;
  }
  g_board.rowsknown[side] = true;
  return changed;
}

void RepaintChanged() {
  const SCOREBOARDMAIN main = SCOREBOARD_MainValues();
  const bool main_changed = !g_board.mainknown || !(main == g_board.shown);
  g_board.shown = main;
  g_board.mainknown = true;
  const bool home_changed = RowsChanged(kHome), away_changed = RowsChanged(kAway);
  if (g_board.historic) {
    if ((main_changed || home_changed || away_changed) && !GAMESETUP.threepoint) {
      PaintPanel(g_board.main, [&] { PaintHistoric(main); });
      ++g_board.paints.main;
    }
    return;
  }
  if (main_changed && g_board.main.part) {
    PaintPanel(g_board.main, [&] { PaintMain(main); });
    ++g_board.paints.main;
  }
  if (home_changed && g_board.home.part) {
    PaintPanel(g_board.home, [] { PaintPlayers(kHome); });
    ++g_board.paints.home;
  }
  if (away_changed && g_board.away.part) {
    PaintPanel(g_board.away, [] { PaintPlayers(kAway); });
    ++g_board.paints.away;
  }
}

// ---- Set-up ----

// A panel paints into its own texture, made from the part's picture.
void MakePanel(Panel& panel, MODELPART* part, const SHAPEFILE* shapes) {
  panel = {};
  if (!part) return;
  char name[kTagBytes + 1] = {};
  std::memcpy(name, part->tag, kTagBytes);
  panel.painted = PAINTED_Make(kPanelSide, name, Find(shapes, name));
  if (!panel.painted.texture) return;
  panel.part = part;
  part->texture = panel.painted.texture;
}

void FreePanel(Panel& panel) {
  PAINTED_Free(panel.painted);
  panel = {};
}

void KeepAspect(MODELPIECE* body) {
  const MODELPART* part = FindPart(body, "scht");
  if (!part || part->quads.size() < 4) return;
  const int a = part->quads[0], c = part->quads[2];
  if (a < 0 || c < 0 || a >= body->VertexTotal() || c >= body->VertexTotal()) return;
  const BRAXELVERTEX& first = body->vertices[a];
  const BRAXELVERTEX& third = body->vertices[c];
  g_board.aspectwidth = std::hypot(third.x - first.x, third.z - first.z);
  g_board.aspectheight = std::fabs(third.y - first.y);
}

bool IsHistoricBody(const MODELPIECE& piece) {
  const std::string_view name = NameOf(piece);
  return name.size() > kClassChar && name.substr(kClassChar).starts_with("scoreboard");
}

void AddScreen(MODELPIECE* piece) {
  if (std::ssize(g_board.screens) < kMaxScreens) g_board.screens.push_back(piece);
}

void SetupNormal(MODEL* model) {
  for (MODELPIECE& piece : model->pieces) {
    piece.flags |= kBoardPiece | kDeferred;
    if (strncasecmp(piece.name, "jumbo", kNameBytes) == 0 && NameOf(piece).size() == 5) {
      if (!g_board.body) g_board.body = &piece;
      continue;
    }
    piece.flags |= kHidden | kDepthFade;
    AddScreen(&piece);
  }
  KeepAspect(g_board.body);
  if (g_bSoftDriver)
    for (const char* tag : {"scma", "scat", "scht"})
      if (MODELPART* part = FindPart(g_board.body, tag)) part->flags |= kHardwareOnlyPart;
  SCOREBOARD_SetScreens(RENDER_IsFrontEnd() ? 0 : 1);
}

void SetupHistoric(MODEL* model) {
  for (MODELPIECE& piece : model->pieces) {
    piece.flags |= kBoardPiece;
    if (IsHistoricBody(piece)) {
      if (!g_board.body) g_board.body = &piece;
      continue;
    }
    piece.flags |= kDepthFade;
    if (!DETAILSVARS.textures4444) piece.flags |= kHidden;
    AddScreen(&piece);
  }
  if (g_bSoftDriver)
    if (MODELPART* part = FindPart(g_board.body, "scma")) part->flags |= kHardwareOnlyPart;
}

void LinkChain(MODEL* model) {
  MODELPIECE* previous = nullptr;
  for (MODELPIECE& piece : model->pieces) {
    if (previous) previous->next = &piece;
    previous = &piece;
  }
  if (previous) previous->next = nullptr;
}

struct Fade {
  float near, far;
};
Fade ScreenFade(int screen) {
  if (g_board.historic) return {0.0075f, 0.0625f};
  if (screen == 0 || screen >= 5) return {0.0375f, 0.1425f};
  return {0.0075f, 0.0625f};
}

bool CanBeSeen() {
  if (GAMESETUP.playhalted) return true;
  const int mode = g_currentCamera ? g_currentCamera->id : kCameraPress;
  if (mode == kCameraFollow || mode == kCameraOverhead) return false;
  return GEOM_classifypoints(8, g_board.body->box) != geom::kOutside;
}

void Draw() {
  RENDER_LoadViewMatrix();
  MODEL_DrawEntry({.piece = g_board.body});
  const int count = g_board.historic ? std::min<int>(1, std::ssize(g_board.screens))
                                     : static_cast<int>(g_board.screens.size());
  for (int screen = 0; screen < count; ++screen) {
    MODELPIECE* piece = g_board.screens[screen];
    if (piece->flags & kHidden) continue;
    const Fade fade = ScreenFade(screen);
    MODEL_DrawEntry({.piece = piece, .fadenear = fade.near, .fadefar = fade.far});
  }
}

DTEX_Texture* NamedTexture(const char* name) {
  return g_board.body ? MODEL_FindPartTexture(g_board.body, name) : nullptr;
}

}  // namespace

void SCOREBOARD_Setup() {
  SCOREBOARD_Shutdown();
  MODEL* model = RENDINIT_Model(kSlotScoreboard);
  if (!model || model->pieces.empty()) return;
  g_board.model = model;
  g_board.historic = GAMESETUP.historicarena != 0;
  LinkChain(model);
  for (MODELPIECE& piece : model->pieces) ARENA_ExpandPositions(&piece);
  if (g_board.historic) {
    SetupHistoric(model);
  } else {
    SetupNormal(model);
  }
  const SHAPEFILE* shapes = Shapes(kSlotScoreboardShapes);
  if (RENDER_IsFrontEnd() && !g_board.historic)
    if (SHAPE* zuno = Find(shapes, "zuno")) TEXTURES_Create(zuno, "jframe");
  TEXTURES_AssignModel(model, shapes, nullptr);
  MakePanel(g_board.main, FindPart(g_board.body, "scma"), shapes);
  if (!g_board.historic) {
    MakePanel(g_board.home, FindPart(g_board.body, "scht"), shapes);
    MakePanel(g_board.away, FindPart(g_board.body, "scat"), shapes);
  }
  MakeFonts();
}

void SCOREBOARD_Shutdown() {
  SCOREBOARD_UnlockTexture();
  FreePanel(g_board.main);
  FreePanel(g_board.home);
  FreePanel(g_board.away);
  FreeFonts();
  g_board = {};
}

void SCOREBOARD_RepaintAll() {
  g_board.mainknown = false;
  g_board.rowsknown[kHome] = g_board.rowsknown[kAway] = false;
  g_board.namespainted = false;
  g_heldPeriod = -1;
}

void SCOREBOARD_HoldPeriod(int period) { g_heldPeriod = period; }

SCOREBOARDMAIN SCOREBOARD_MainValues() {
  SCOREBOARDMAIN v{};
  const int g = MATCHGLOBALS.gameclock;
  v.shotclock = ShotClockOn() ? (MATCHGLOBALS.shotclock + 59) / kTicksPerSecond : kNoShotClock;
  v.clock = (g + 5) / kTicksPerMinute >= 1 ? (g + 55) / kTicksPerSecond : (g + 5) / 6;
  v.period = ShownPeriod();
  const int limit = MATCHGLOBALS.foullimit;
  const int bonus = v.period < kRegulationPeriods ? kBonusFouls : kOvertimeBonusFouls;
  for (int side : {kHome, kAway}) {
    const TEAMREC& team = TEAMRECS[side];
    v.score[side] = team.score;
    v.fouls[side] = team.fouls;
    // Late in a period a side's own mark comes before the period's limit.
    const int penalty = team.foulmark ? team.foulmark : limit;
    v.tofoul[side] = penalty != 0 && team.fouls < penalty ? penalty - team.fouls - 1 : 0;
    v.timeouts[side] = team.timeouts;
    v.bonus[side] = team.fouls >= bonus;
  }
  return v;
}

SCOREBOARDROW SCOREBOARD_PlayerValues(int side, int row) {
  int roster = -1;
  const SEPLAYER* player = OnCourtPlayer(side, row, &roster);
  if (!player) return {-1, -1, 0, 0, 0};
  const STATLINE& line = BOXSCORE[side * kMatchRosterSize + roster];
  const int16_t* game = line.value[kBoxScoreGame];
  return {player->NUMBER < 0 ? -1 : player->NUMBER, roster, game[kStatPoints], game[kStatAssists],
          game[kStatFouls]};
}

SCOREBOARDPAINTS SCOREBOARD_Paints() { return g_board.paints; }

uint16_t SCOREBOARD_PanelPixel(int panel, int x, int y) {
  const Panel* panels[] = {&g_board.main, &g_board.home, &g_board.away};
  if (panel < 0 || panel >= std::ssize(panels)) return 0;
  return PAINTED_Pixel(panels[panel]->painted, x, y);
}
MODELPIECE* SCOREBOARD_Body() { return g_board.body; }
int SCOREBOARD_ScreenCount() { return static_cast<int>(g_board.screens.size()); }
MODELPIECE* SCOREBOARD_Screen(int index) {
  return index >= 0 && index < SCOREBOARD_ScreenCount() ? g_board.screens[index] : nullptr;
}

void SCOREBOARD_Update() {
  if (GAMESETUP.courtflag || !DETAILSVARS.jumbotron || !g_board.body) return;
  RENDER_LoadViewMatrix();
  g_board.drawn = CanBeSeen();
  if (!g_board.drawn) return;
  if (!RENDER_IsFrontEnd()) RepaintChanged();
  Draw();
}

void SCOREBOARD_SetScreens(int mode) {
  if (!DETAILSVARS.textures4444 || g_board.historic) return;
  struct Group {
    std::initializer_list<int> shown, hidden;
  };
  static const Group kModes[] = {{{0, 4}, {1, 2, 3}}, {{2, 4}, {0, 1, 3}}};
  if (mode < 0 || mode >= std::ssize(kModes)) return;
  for (int screen : kModes[mode].shown)
    if (MODELPIECE* piece = SCOREBOARD_Screen(screen)) piece->flags &= ~kHidden;
  for (int screen : kModes[mode].hidden)
    if (MODELPIECE* piece = SCOREBOARD_Screen(screen)) piece->flags |= kHidden;
}

void SCOREBOARD_DrawText(int x, int y, int align, const char* format, ...) {
  char text[257];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  DrawGlyphs(x, y, align, text);
}

int SCOREBOARD_TextWidth(const char* text) { return GlyphWidth(text); }

// ---- The named-texture tools ----

WINDOW* SCOREBOARD_LockTexture(const char* name) {
  SCOREBOARD_UnlockTexture();
  DTEX_Texture* texture = NamedTexture(name);
  DTEX_LockInfo info;
  if (!texture) return nullptr;
  CRITSECT_enter(FELOCK);
  if (!DTEX_lock(texture, &info)) {
    CRITSECT_leave(FELOCK);
    return nullptr;
  }
  WINDOW* window = WINDOW_fromshape(info.shape, MEM_defaultflags);
  if (!window) {
    DTEX_unlock(texture);
    CRITSECT_leave(FELOCK);
    return nullptr;
  }
  g_board.locked = texture;
  g_board.lockedwindow = window;
  GRAPH_savestate(&g_board.lockedstate);
  WINDOW_set(window);
  return window;
}

void SCOREBOARD_UnlockTexture() {
  if (!g_board.locked) return;
  GRAPH_restorestate(&g_board.lockedstate);
  WINDOW_destroy(g_board.lockedwindow);
  DTEX_unlock(g_board.locked);
  g_board.locked = nullptr;
  g_board.lockedwindow = nullptr;
  CRITSECT_leave(FELOCK);
}

namespace {

template <typename Use>
int WithLocked(const char* name, Use use) {
  WINDOW* window = SCOREBOARD_LockTexture(name);
  if (!window) return 0;
  const int result = use(*window);
  SCOREBOARD_UnlockTexture();
  return result;
}

}  // namespace

int SCOREBOARD_TextureWidth(const char* name) {
  return WithLocked(name, [](const WINDOW& w) { return w.width; });
}
int SCOREBOARD_TextureHeight(const char* name) {
  return WithLocked(name, [](const WINDOW& w) { return w.height; });
}
int SCOREBOARD_TextureDepth(const char* name) {
  return WithLocked(name, [](const WINDOW& w) { return static_cast<int>(w.depth); });
}

void SCOREBOARD_DrawShape(const char* name, const SHAPE* shape) {
  if (!shape) return;
  WithLocked(name, [&](const WINDOW&) {
    SHAPE_draw(shape, shape->x(), shape->y());
    return 0;
  });
}

void SCOREBOARD_DrawShapeFitted(const char* name, const SHAPE* shape) {
  if (!shape || shape->width <= 0 || g_board.aspectwidth <= 0) return;
  WithLocked(name, [&](const WINDOW& window) {
    WINDOW_clear(COLOUR_pack(kFittedGround));
    const int height = static_cast<int>(window.width * g_board.aspectheight / g_board.aspectwidth);
    const int top = (window.height - height) / 2;
    SHAPE_drawscaledclut(shape, 0, top, window.width, height);
    return 0;
  });
}

void SCOREBOARD_CopyTexture(const char* from, const char* to) {
  DTEX_Texture* source = NamedTexture(from);
  DTEX_LockInfo info;
  if (!source || !NamedTexture(to)) return;
  ScopedLock hold(FELOCK);
  if (!DTEX_lock(source, &info)) return;
  SHAPE* copy = SHAPE_unpack(info.shape);
  DTEX_unlock(source);
  if (!copy) return;
  WithLocked(to, [&](const WINDOW&) {
    WINDOW_clear(COLOUR_pack(kFittedGround));
    SHAPE_drawopaque(copy, 0, 0);
    return 0;
  });
  if (copy != info.shape) MEM_free(copy);
}
