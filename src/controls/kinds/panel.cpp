// The backdrop of a panel, and the banner across the top of a screen.

#include <bit>

#include "controls/art.h"
#include "controls/common.h"
#include "controls/library.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/windows/window.h"

using namespace controls;

namespace {

constexpr uint32_t kLitEdge = 0xFFAAAAAA;
constexpr uint32_t kShadedEdge = 0xFF505050;

constexpr int kBannerTop = 2;
constexpr int kBannerLogoX = 542;
constexpr int kBannerCaptionX = 110;
constexpr int kBannerCaptionDrop = 20;  // below the middle

void DrawStockPanel(const KOVBACKGROUND& panel, int width, int height) {
  SHAPE_drawopaque(ART_First(kPanelArt), 0, 0);
  if (panel.style & VOPANELSTYLE_NOBEVEL) return;
  const int right = width - 1;
  const int bottom = height - 1;
  GRAPH_line(0, 0, 0, bottom, COLOUR_pack(kLitEdge));
  GRAPH_line(0, 0, right, 0, COLOUR_pack(kLitEdge));
  GRAPH_line(0, bottom, right, bottom, COLOUR_pack(kShadedEdge));
  GRAPH_line(right, 0, right, bottom, COLOUR_pack(kShadedEdge));
  GRAPH_plot(right, bottom, COLOUR_pack(kShadedEdge));
}

void DrawPanelPicture(const KOVBACKGROUND& panel) {
  if (panel.style & (VOPANELSTYLE_POPUPLIST | VOPANELSTYLE_DROPDOWNLIST)) {
    // A list unrolls, so its far edges show only once it is fully open.
    DrawStockPanel(panel, panel.target_width, panel.target_height);
  } else if (panel.style & VOPANELSTYLE_BLANK) {
    return;
  } else if (panel.style & VOPANELSTYLE_STOCK) {
    DrawStockPanel(panel, panel.width, panel.height);
  } else {
    Draw(panel.texture.shape, 0, 0);
  }
}

const SHAPE* BannerPicture(const KOVBANNERCONTROL& banner) {
  const uint32_t pictures = banner.style & VOBANNERSTYLE_PICTURES;
  return pictures ? ART_Lookup(kFirstBannerArt + std::bit_width(pictures) - 1, "bann") : nullptr;
}

const SHAPE* BannerLogo(KOVBANNERCONTROL& banner) {
  const SHAPEFILE* frames =
      ART_File(banner.style & VOBANNERSTYLE_SECONDLOGOS ? kSecondBannerLogoArt : kBannerLogoArt);
  if (banner.frame < 0 || banner.frame >= SHAPE_count(frames)) banner.frame = 0;
  return SHAPE_entry(frames, banner.frame);
}

}  // namespace

int RenderBackground(KOVBACKGROUND* panel) {
  if (!BeginRender(*panel, VOPANELSTATE_VISIBLE)) return 0;
  DrawPanelPicture(*panel);
  if (panel->style & VOPANELSTYLE_TITLESTRIP) {
    const SHAPE* strip = ART_Lookup(kTitleStripArt, "hori");
    GRAPH_setclip(0, 0, panel->width, strip->height);
    Draw(strip, 0, 0);
  }
  return 0;
}

int RenderBannerControl(KOVBANNERCONTROL* banner) {
  if (!BeginRender(*banner, VOBANNERSTATE_VISIBLE)) return 0;
  Draw(BannerPicture(*banner), 0, kBannerTop);
  Draw(BannerLogo(*banner), kBannerLogoX, kBannerTop);
  if (!banner->caption) return 0;
  FONT_Select(banner->font);
  Print(kBannerCaptionX, TextBox(banner->caption).MiddleOf(banner->height) + kBannerCaptionDrop,
        kCaptionColour, banner->caption);
  return 0;
}

void GetBannerControlDimensions(const KOVBANNERCONTROL* banner, int* width, int* height) {
  TakeSize(BannerPicture(*banner), width, height);
}
