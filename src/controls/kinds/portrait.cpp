// A player's picture on his team's colours, with his name below it and his number in its corner.

#include <string>

#include "controls/common.h"
#include "controls/league_records.h"
#include "controls/pictures.h"
#include "game/state/game_files.h"
#include "platform/text.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/colour.h"

using namespace controls;
using platform::FieldText;

namespace {

constexpr char kGenericTeam[] = "vo";
constexpr uint32_t kNameBarColour = 0xFF080808;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kNumberMargin = 5;

struct Size {
  int side;
  int name_bar;
  int name_font;
};

constexpr Size kLarge = {144, 13, kFontSmall};
constexpr Size kMedium = {114, 11, kFontTiny};
constexpr Size kSmall = {84, 11, kFontTiny};

const Size& SizeOf(const KOVPORTCONTROL& portrait) {
  if (portrait.style & VOPORTSTYLE_LARGE) return kLarge;
  return portrait.style & VOPORTSTYLE_MEDIUM ? kMedium : kSmall;
}

bool IsEmptySlot(const SEPLAYER& player) { return player.NAME[0] == '\0'; }

// The name comes from a table, and must lead neither out of the folder nor into an archive.
bool IsPlainShapeFileName(std::string_view name) {
  constexpr std::string_view kExtension = ".fsh";
  return name.find_first_of("\\/:|") == name.npos && name.size() >= kExtension.size() &&
         platform::EqualNoCase(name.substr(name.size() - kExtension.size()), kExtension);
}

PictureFile LoadPicture(const SEPLAYER& player) {
  const std::string name(FieldText(player.L_PORT));
  PictureFile picture = PictureFile::FromArchive(kPlayerArchive, name);
  if (!picture && IsPlainShapeFileName(name)) {
    const std::string folder(FieldText(Settings().updated_player_folder));
    picture = PictureFile::FromDisk(folder + '\\' + name);
  }
  if (!picture && !IsEmptySlot(player))
    picture = PictureFile::FromArchive(kPlayerArchive, gamefile::kNoPortrait);
  return picture;
}

PictureFile LoadBackground(const KOVPORTCONTROL& portrait) {
  const std::string ending = portrait.style & VOPORTSTYLE_BUTTON ? gamefile::kSmallPortraitGround
                                                                 : gamefile::kLargePortraitGround;
  const std::string team(FieldText(portrait.team.TEAMABR2));
  PictureFile own = PictureFile::FromArchive(kBackgroundArchive, team + ending);
  if (own) return own;
  return PictureFile::FromArchive(kBackgroundArchive, kGenericTeam + ending);
}

const char* BackgroundPart(const KOVPORTCONTROL& portrait) {
  if (!(portrait.style & VOPORTSTYLE_BUTTON)) return "0000";
  if (!portrait.notify || !(portrait.state & VOPORTSTATE_INSIDE)) return "up  ";
  return portrait.state & VOPORTSTATE_MOUSEDOWN ? "dn  " : "hl  ";
}

void DrawPicture(const SHAPE* picture, const Size& size) {
  if (!picture) return;
  const PremultipliedScope blending;
  if (&size == &kLarge) {
    SHAPE_drawblend(picture, 2, 2);
  } else {
    SHAPE_drawscaled(picture, 1, 1, size.side - 2, size.side - 2);
  }
}

void DrawNameBar(const SEPLAYER& player, const Size& size) {
  std::string name(FieldText(player.NAME));
  if (&size == &kLarge && player.FNAME[0]) name = player.FNAME[0] + (". " + name);
  WINDOW_fillrect(0, size.side, size.side, size.name_bar, COLOUR_pack(kNameBarColour));
  FONT_Select(size.name_font);
  const TextBox box(name.c_str());
  Print((size.side - box.width) / 2, size.side + (size.name_bar - box.height) / 2, kWhite,
        name.c_str());
}

void DrawNumber(const SEPLAYER& player, const Size& size) {
  const std::string number = player.NUMBER < 0 ? "00" : std::to_string(player.NUMBER);
  FONT_Select(kFontRegular);
  Print(size.side - TextBox(number.c_str()).width - kNumberMargin, 0, kWhite, number.c_str());
}

}  // namespace

int RenderPortraitControl(KOVPORTCONTROL* portrait) {
  if (!BeginRender(*portrait, VOPORTSTATE_VISIBLE)) return 0;
  const Size& size = SizeOf(*portrait);
  Draw(LoadBackground(*portrait).Part(BackgroundPart(*portrait)), 0, 0);
  DrawPicture(LoadPicture(portrait->player).First(), size);
  if (IsEmptySlot(portrait->player)) return 0;
  if (portrait->style & VOPORTSTYLE_NAME) DrawNameBar(portrait->player, size);
  if (portrait->style & VOPORTSTYLE_NUMBER) DrawNumber(portrait->player, size);
  return 0;
}

void GetPortraitControlDimensions(const KOVPORTCONTROL* portrait, int* width, int* height) {
  const Size& size = SizeOf(*portrait);
  *width = size.side;
  *height = size.side + (portrait->style & VOPORTSTYLE_NAME ? size.name_bar : 0);
}

int SetPortraitControlHitFlags(KOVPORTCONTROL* portrait, uint32_t keys, uint32_t point) {
  const Pointer pointer(keys, point);
  const int side = SizeOf(*portrait).side;
  return UpdateState(*portrait, VOPORTSTATE_INSIDE | VOPORTSTATE_MOUSEDOWN,
                     BitIf(pointer.x < side && pointer.y < side, VOPORTSTATE_INSIDE) |
                         BitIf(pointer.down, VOPORTSTATE_MOUSEDOWN));
}
