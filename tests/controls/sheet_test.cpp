// Every kind in every style and look on one sheet. With KOV_SHEETS naming a folder, it is saved
// there to be looked at.

#include <cstdlib>

#include "controls/fixture.h"
#include "support/png.h"

namespace {

constexpr int kSheetWidth = 1240;
constexpr int kSheetHeight = 900;
constexpr int kGap = 8;
constexpr uint32_t kNavy = 0xFF101A36;
constexpr uint32_t kDusk = 0xFF1E2F5C;
constexpr uint32_t kPaper = 0xFFF4F6FC;
constexpr uint32_t kAmber = 0xFFFFB02E;

class Sheet : public StartedControlsTest {
 protected:
  // `depth` is that of the display; labels and grids have 32 bits on any.
  Picture Draw(int depth, bool straight) {
    sheet_ = {kSheetWidth, kSheetHeight, std::vector(kSheetWidth * kSheetHeight, kNavy)};
    x_ = y_ = row_bottom_ = kGap;
    depth_ = depth;
    straight_ = straight;
    controls.SetUnattenuatedMode(straight);
    for (auto row : {&Sheet::Banners, &Sheet::Buttons, &Sheet::Symbols, &Sheet::MultiButtons,
                     &Sheet::Sliders, &Sheet::Texts, &Sheet::Boxes}) {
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
    text.text = "\xC9quipe Zuno 108-97";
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
