// Every kind in every style and look on one sheet. With KOV_SHEETS naming a folder, it is saved
// there to be looked at.

#include <cstdlib>

#include "controls/fixture.h"
#include "support/png.h"

namespace {

constexpr int kSheetWidth = 1240;
constexpr int kSheetHeight = 1070;
constexpr int kGap = 8;
constexpr uint32_t kNavy = 0xFF101A36;
constexpr uint32_t kDusk = 0xFF1E2F5C;
constexpr uint32_t kPaper = 0xFFF4F6FC;
constexpr uint32_t kAmber = 0xFFFFB02E;

// Round, so that a box or a fringe around it would show.
mkdata::Canvas Disc(int side, uint32_t rgb) {
  mkdata::Canvas disc(side, side);
  disc.Circle(side / 2.0, side / 2.0, side * 0.4)
      .FillOutlined(mkdata::Rgb(rgb), mkdata::Rgb(0xF4F6FC), side * 0.05);
  return disc;
}

mkdata::Canvas Plate(int width, int height, uint32_t rgb) {
  mkdata::Canvas plate(width, height);
  plate.RoundRect(0, 0, width, height, 5).Fill(mkdata::Rgb(rgb));
  return plate;
}

void WriteArchives() {
  using namespace mkdata;
  ShapeFile logo, button;
  logo.Add("logo", Disc(64, 0xE5484D)).Add("dup", Plate(90, 18, 0xD5DCEC));
  logo.Add("uup2", Plate(90, 18, 0xD5DCEC)).Add("uhl2", Plate(90, 18, 0xFFD873));
  button.Add("up", Plate(84, 84, 0x2F56A6)).Add("hl", Plate(84, 84, 0xFFB02E));
  const Bytes ground = PictureFile(Plate(144, 144, 0x2F56A6), Format::kIndexed);
  const Bytes face = PictureFile(Disc(140, 0xC98B48), Format::kTrueColour);
  WriteScratchFile("logos/logos.viv", Archive({{"kovtmlogo.fsh", logo.Finish()}}));
  WriteScratchFile("plrdata/plrdata.viv", Archive({{"1NP1.fsh", face}}));
  WriteScratchFile("plrdata/portbg.viv",
                   Archive({{"volgbg.fsh", ground}, {"vosmbg.fsh", button.Finish()}}));
}

class Sheet : public ControlsTest {
 protected:
  void SetUp() override {
    WriteArchives();
    Start();
  }

  // `depth` is that of the display; labels and grids have 32 bits on any.
  Picture Draw(int depth, bool straight) {
    sheet_ = {kSheetWidth, kSheetHeight, std::vector(kSheetWidth * kSheetHeight, kNavy)};
    x_ = y_ = row_bottom_ = kGap;
    depth_ = depth;
    straight_ = straight;
    controls.SetUnattenuatedMode(straight);
    for (auto row : {&Sheet::Banners, &Sheet::Buttons, &Sheet::Symbols, &Sheet::MultiButtons,
                     &Sheet::Sliders, &Sheet::Texts, &Sheet::Boxes, &Sheet::Pictures}) {
      (this->*row)();
      NewRow();
    }
    if (const char* folder = std::getenv("KOV_SHEETS")) {
      const std::string name = std::to_string(depth) + (straight ? "-straight" : "-premultiplied");
      SavePngArgb(folder + ("/controls-" + name + ".png"), sheet_.pixels.data(), kSheetWidth,
                  kSheetHeight);
    }
    return sheet_;
  }

 private:
  void NewRow() {
    x_ = kGap;
    y_ = row_bottom_;
  }

  uint32_t Over(uint32_t top, uint32_t under) const {
    const uint32_t alpha = top >> 24;
    uint32_t result = 0xFF000000;
    for (int shift : {0, 8, 16}) {
      const uint32_t sum =
          (top >> shift & 255) * (straight_ ? alpha : 255) + (under >> shift & 255) * (255 - alpha);
      result |= std::min(sum / 255, 255u) << shift;
    }
    return result;
  }

  template <typename Record>
  void Add(RenderFunction<Record>* render, Record& record, int depth = 0) {
    const Picture picture = Render(render, record, depth ? depth : depth_);
    EXPECT_FALSE(picture.Drawn().empty()) << typeid(Record).name() << " style " << record.style;
    if (x_ + picture.width > kSheetWidth) NewRow();
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        uint32_t& pixel = sheet_.pixels.at((y_ + y) * kSheetWidth + x_ + x);
        pixel = Over(picture(x, y), pixel);
      }
    }
    x_ += picture.width + kGap;
    row_bottom_ = std::max(row_bottom_, y_ + picture.height + kGap);
  }

  void Banners() {
    for (int colour = 0; colour < 6; ++colour) {
      auto banner = Make<KOVBANNERCONTROL>(606, 63, VOBANNERSTATE_VISIBLE, 1 << colour);
      banner.caption = colour % 2 ? "Spielerstatistik \xFC"
                                    "bersicht"
                                  : "GAME SETUP";
      banner.font = 5 + colour % 2;
      banner.frame = 7 * colour;
      Add(controls.RenderBannerControl, banner);
    }
  }

  void AddButtonLooks(uint32_t style, int font, uint32_t checked = 0) {
    constexpr uint32_t kHot = VOBUTTONSTATE_ENABLED | VOBUTTONSTATE_HOT;
    for (uint32_t look :
         {uint32_t{VOBUTTONSTATE_ENABLED}, kHot, kHot | VOBUTTONSTATE_PRESSED, 0u}) {
      auto button = Make<KOVBUTTONDATA>(140, 0, VOBUTTONSTATE_VISIBLE | look | checked, style);
      button.caption = "Play Options";
      button.font = font;
      controls.GetButtonControlDimensions(&button, &button.width, &button.height);
      Add(controls.RenderButton, button);
    }
  }

  void Buttons() {
    for (int colour = 0; colour < 5; ++colour) {
      AddButtonLooks(VOBUTTONSTYLE_COLOUR1 << colour | VOBUTTONSTYLE_WIDE, kRegularFont);
      AddButtonLooks(VOBUTTONSTYLE_COLOUR1 << colour, 2 + colour % 3);
      NewRow();
    }
    AddButtonLooks(VOBUTTONSTYLE_TAB, kSmallFont);
  }

  void Symbols() {
    for (int icon = 0; icon < 4; ++icon) AddButtonLooks(VOBUTTONSTYLE_ACCEPT << icon, 0);
    for (bool checked : {false, true}) {
      AddButtonLooks(VOBUTTONSTYLE_RADIO, 0, checked * VOBUTTONSTATE_CHECKED);
      for (uint32_t size : {VOCHECKSTYLE_LARGE, VOCHECKSTYLE_SMALL}) {
        for (uint32_t look : {8, 9, 0}) {
          auto box = Make<KOVCHECKBOXDATA>(0, 0, VOCHECKSTATE_VISIBLE | look, size);
          box.checked = checked;
          controls.GetCheckBoxDimensions(&box, &box.width, &box.height);
          Add(controls.RenderCheckBoxControl, box);
        }
      }
    }
  }

  void MultiButtons() {
    for (int colour = 0; colour < 5; ++colour) {
      for (uint32_t look : {0x80, 0x8A, 0xA2, 0xA3, 0x93, 0x00}) {
        auto button = Make<KOVMLTIBUTDATA>(196, 20, VOMULTISTATE_VISIBLE | look, 1 << colour);
        button.caption = "Eastern Conference";
        button.font = kSmallFont;
        Add(controls.RenderMultiButton, button);
      }
    }
  }

  void AddSliderLooks(uint32_t style, int length) {
    int shown = 0;
    for (uint32_t look : {0x100, 0x101, 0x122, 0x124, 0x000}) {
      auto slider = Make<KOVSLIDERDATA>(length, length, VOSLIDERSTATE_VISIBLE | look, style);
      slider.maximum = 100;
      slider.position = 25 * shown;
      slider.thumb_text = shown % 2 ? ThumbText::kPercentage : ThumbText::kNumber;
      slider.thumb_offset = length / 6 + length / 10 * shown++;
      slider.thumb_length = length / 5;
      controls.GetSliderDimensions(&slider, &slider.width, &slider.height);
      controls.GetSliderPieceDimensions(&slider, &slider.first_arrow_width,
                                        &slider.first_arrow_height, &slider.second_arrow_width,
                                        &slider.second_arrow_height, &slider.thumb_length);
      Add(controls.RenderSlider, slider);
    }
  }

  void Sliders() {
    for (int kind = 0; kind < 4; ++kind) AddSliderLooks(VOSLIDERSTYLE_SCROLLBAR << kind, 236);
    for (int position : {0, 1, 40, 100}) {
      auto bar = Make<KOVPROGRESSBAR>(144, 11, VOPLAINSTATE_VISIBLE);
      bar.maximum = 100;
      bar.position = position;
      Add(controls.RenderProgressBar, bar);
    }
  }

  void Texts() {
    auto text = Make<KOVTEXTCONTROL>(146, 24, VOTEXTSTATE_VISIBLE | VOTEXTSTATE_ENABLED);
    text.text = "\xC9quipe 108-97";
    text.colour = kPaper;
    text.hilite_colour = text.border_colour = kAmber;
    text.fill_colour = kDusk;
    for (text.font = 0; text.font < 8; ++text.font) Add(controls.RenderTextControl, text, 32);
    text.font = kSmallFont;
    text.height = 20;
    text.caret = 6;
    for (uint32_t style : {0x11, 0x0C, 0x102002, 0x40, 0x2000004}) {
      for (uint32_t state : {0x37, 0x10}) {
        text.style = style;
        text.state = state;
        Add(controls.RenderTextControl, text, style & VOTEXTSTYLE_FILLED ? 0 : 32);
      }
    }
  }

  void Boxes() {
    AddSliderLooks(VOSLIDERSTYLE_VERTICAL, 120);
    for (uint32_t style : {0x1484, 0x2004, 0x2A0C}) {
      Grid grid(220, 120, style, {100, 60, 59});
      grid.state |= VOGRIDSTATE_INSIDE;
      grid.current_row = 2;
      grid.row_mask = 0x10;
      for (VODGRIDCOLUMN& column : grid.column) {
        column.cell_alignment = column.header_alignment = column.id;
        column.header_background = 0xFF2F56A6;
        column.cell_background = kDusk;
      }
      Add<KOVDGRIDDATA>(controls.RenderDGridControl, grid, 32);
    }
    for (uint32_t style : {0x80000, 0x180000, 0x280000}) {
      auto panel = Make<KOVBACKGROUND>(90, 120, VOPANELSTATE_VISIBLE, style);
      Add(controls.RenderBackground, panel);
    }
    for (uint32_t style : {VORECTSTYLE_FRAME, VORECTSTYLE_FILLED}) {
      auto box = Make<KOVRECTDATA>(50, 120, VOPLAINSTATE_VISIBLE, style);
      box.fill_colour = box.border_colour = kAmber;
      box.thickness = 2;
      Add(controls.RenderRectangleControl, box);
    }
  }

  void Pictures() {
    for (auto [style, state] : {std::pair{0x1C, 0x08}, {0x1A, 0x08}, {0x19, 0x08}, {0x09, 0x0A}}) {
      auto portrait = Make<KOVPORTCONTROL>(0, 0, state, style);
      std::strcpy(portrait.player.FNAME, "\xC9mile");
      std::strcpy(portrait.player.NAME, "Vanterpool");
      portrait.player.NUMBER = 23;
      portrait.notify = [](KOVPORTCONTROL*, int) {};
      controls.GetPortraitControlDimensions(&portrait, &portrait.width, &portrait.height);
      Add(controls.RenderPortraitControl, portrait);
    }
    for (auto [style, state] : {std::pair{0x3E, 0x40}, {0x3E, 0x48}, {0x100, 0x40}}) {
      auto logo = Make<KOVLOGOCONTROL>(90, 100, state, style);
      std::strcpy(logo.team.CITYNAME, "Port Amber");
      std::strcpy(logo.team.TEAMNAME, "Pilots");
      logo.team.TEAMCODE = 4;
      Add(controls.RenderLogoControl, logo);
    }
    const mkdata::Bytes disc = PictureFile(Disc(48, 0x35BE72), mkdata::Format::kIndexed);
    for (uint32_t style : {0x08, 0x0C, 0x02}) {
      auto art = Make<KOVGENARTDATA>(110, 80, VOPLAINSTATE_VISIBLE, style);
      art.art.shape = SHAPE_entry(SHAPE_parsefile(disc), 0);
      art.border_colour = kAmber;
      Add(controls.RenderGenericArtControl, art);
    }
    auto movie = Make<KOVMOVIEDATA>(80, 60, VOPLAINSTATE_VISIBLE);
    Add(controls.RenderMovieControl, movie);
  }

  Picture sheet_;
  int x_, y_, row_bottom_;
  int depth_;
  bool straight_;
};

// A fringe, of colour multiplied by its alpha twice or not at all, would tell the two apart.
TEST_F(Sheet, LooksTheSameInBothAlphaModes) {
  for (int depth : {16, 32}) {
    const Picture premultiplied = Draw(depth, false);
    const Picture straight = Draw(depth, true);
    int worst = 0;
    for (size_t i = 0; i < straight.pixels.size(); ++i)
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int(straight.pixels[i] >> shift & 255) -
                                         int(premultiplied.pixels[i] >> shift & 255)));
    EXPECT_LE(worst, 9) << depth;  // one step of five bits
  }
}

}  // namespace
