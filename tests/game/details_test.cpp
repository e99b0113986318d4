// The graphics details: their settings, and the screen that edits them.

#include "layouts/details.h"
#include "game/base/settings_file.h"
#include "game/driver/game_run.h"
#include "game/settings/detail_settings.h"
#include "game/shell/switches.h"
#include "game/state/felock.h"
#include "layouts/detailsd.h"
#include "layouts/detailsgp.h"
#include "layouts/gsetup.h"
#include "platform/display.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/texture/render_state.h"

namespace {

using namespace player;
using testing::HasSubstr;

namespace dialog = layouts::details;
namespace play = layouts::detailsgp;  // the first page
namespace display = layouts::detailsd;

constexpr char kIni[] = "kov2000.ini";
constexpr SettingsSection kHardware = {"details_hardware"};

// The first of two lines with the same key counts.
void InstallWithDetails(const std::string& lines) {
  InstallGame();
  const std::string keys = lines +
                           "\nfirsttime=0\ncurpreset=3\ncurmode=0\nwidth=640\nheight=480\n"
                           "texturedetail=1\ntriplebuffer=0\n";
  WriteScratchFile(kIni, "[details_hardware]\n" + keys + "[details_software]\n" + keys);
}

void WaitForWidth(int width) {
  WaitUntil("the display mode", [width] { return platform::ShownFrame().width == width; });
  WaitUntilIdle();
}

void Leave(int button) {
  Click(button);
  WaitForScreen(kScreenGameSetup);
}

void RaiseGamma() {
  const RECT slider = RectOf(Page(display::kGamma));
  const int y = slider.top + 7;
  Drag({slider.left + 46, y}, {slider.right + 8, y});
}

// Of the dialog's ground.
uint16_t GroundPixel() { return platform::ShownFrame().at(400, 200); }

using Details = WithEachDriver;

TEST_P(Details, AFirstRunChoosesByTheProcessorsClock) {
  Play({.driver = GetParam()}, [] {
    const SettingsSection section = {g_bSoftDriver ? "details_software" : "details_hardware"};
    const std::pair<int32_t, int> kCases[] = {
        {195'000'000, 2}, {196'000'000, 3}, {300'000'000, 4}, {370'000'000, 5}, {371'000'000, 6}};
    for (const auto& [hz, preset] : kCases) {
      section.Write("firsttime", 1);
      DISPLAYINFO.processor.clock = hz;
      OnGameThread(DETAILS_LoadIni);
      EXPECT_EQ(section.Read("curpreset", -1), preset) << hz;
      EXPECT_EQ(section.Read("firsttime", -1), 0);
    }
    EXPECT_EQ(section.Read("shadows", -1), 3);
    EXPECT_EQ(section.Read("reflections", -1), g_bSoftDriver ? 1 : 2);
    EXPECT_EQ(section.Read("antialias", -1), 0);
  });
  EXPECT_THAT(ReadScratchText(kIni), HasSubstr("mipmapbias=-0.500000"));
}

TEST_P(Details, SettingsOutOfRangeReadAsTheDefaults) {
  InstallWithDetails(
      "curpreset=0\nshadows=4\nstar_ids=-1\npolycount=258\nresolution=3\nvsync=7\ngamma=nan\n"
      "mipmapbias=1e9");
  Play({.driver = GetParam(), .screen = kScreenDetails}, [] {
    EXPECT_EQ(DETAILSVARS.shadows, 0);
    EXPECT_EQ(DETAILSVARS.star_ids, 0);
    EXPECT_EQ(DETAILSVARS.polycount, 2);  // cut to eight bits
    EXPECT_EQ(DETAILSVARS.resolution, 2);
    EXPECT_EQ(DETAILSVARS.vsync, 1);
    EXPECT_EQ(DETAILSVARS.gamma, 1.0);
    EXPECT_EQ(DETAILSVARS.mipmapbias, -0.5);
  });
  for (const char* line : {"curpreset=7", "curmode=2", "width=790", "texturedetail=200"}) {
    InstallWithDetails(line);
    Play({.driver = GetParam(), .screen = kScreenDetails}, [] {
      EXPECT_LT(g_details.curpreset, kPresetCount);
      EXPECT_EQ(DETAILSVARS.displaymode, 1);
      ClickNext(dialog::kPage);
    });
  }
}

TEST_P(Details, TheDriverAndAMatchLimitWhatIsApplied) {
  InstallWithDetails("curpreset=0\nantialias=1\ncrowdanim=1\ntexturedkey=1\nresolution=1");
  Play({.driver = GetParam()}, [] {
    EXPECT_FALSE(DETAILSVARS.antialias);
    EXPECT_EQ(DETAILSVARS.crowdanim, !g_bSoftDriver);
    EXPECT_EQ(DETAILSVARS.texturedkey, !g_bSoftDriver);
    EXPECT_EQ(DETAILSVARS.resolution, g_bSoftDriver ? 1 : 2);
    OnGameThread([] {
      g_switches.cardkind = kCardVoodoo;
      GAMESETUP.courtflag = true;
      g_details.current.crowdanim = false;
      g_details.current.texturedetail = 2;
      DETAILS_Apply(/*in_match=*/true);
    });
    EXPECT_EQ(DETAILSVARS.antialias, !g_bSoftDriver);
    EXPECT_EQ(DETAILSVARS.rtplayerlighting, !g_bSoftDriver);
    EXPECT_EQ(DETAILSVARS.crowdanim, !g_bSoftDriver);
    EXPECT_EQ(DETAILSVARS.texturedetail, 1);
  });
}

TEST_P(Details, AnEditMakesThePresetCustomAndIsKept) {
  InstallWithDetails("");
  Play({.driver = GetParam()}, [] {
    Click(layouts::gsetup::kDetailsButton);
    WaitForScreen(kScreenDetails);
    EXPECT_FALSE(CanClick(Page(play::kAntialias)));
    PickFromList(dialog::kPreset, kPresetVeryHigh);
    EXPECT_EQ(TextOf(Page(play::kPlayerReflections)), "Low");
    Click(Page(play::kPlayerReflections));
    EXPECT_EQ(TextOf(Page(play::kPlayerReflections)), g_bSoftDriver ? "Off" : "High");
    EXPECT_EQ(TextOf(dialog::kPreset), "Custom");
    Click(Page(play::kJumbotron));

    ClickPrevious(dialog::kPreset);
    EXPECT_EQ(TextOf(dialog::kPreset), "Maximum");
    ClickNext(dialog::kPreset);
    ClickNext(dialog::kPage);
    EXPECT_NE(TextOf(dialog::kPreset), "Custom");  // it is hidden, so this is the page's object
    for (const int object :
         {display::kGamma, display::kMipmapBias, display::kTextures, display::kTripleBuffer})
      EXPECT_EQ(CanClick(Page(object)), !g_bSoftDriver) << object;
    if (g_bSoftDriver) ClickNext(Page(display::kMode));
    Leave(dialog::kOkButton);
  });
  Play({.driver = GetParam()}, [] {
    EXPECT_EQ(g_details.curpreset, kPresetCustom);
    EXPECT_EQ(DETAILSVARS.reflections, g_bSoftDriver ? 0 : 2);
    EXPECT_FALSE(DETAILSVARS.jumbotron);
    EXPECT_EQ(DETAILSVARS.crowddetail, 2);
    EXPECT_EQ(DETAILSVARS.resolution, g_bSoftDriver ? 0 : 2);
    Shot("details_kept");
  });
}

TEST_P(Details, ThePlaygroundHasFewerChoices) {
  InstallWithDetails("curpreset=0\ncrowddetail=1");
  Play({.driver = GetParam()}, [] {
    GAMESETUP.courtflag = true;
    Open(kScreenDetails);
    EXPECT_FALSE(CanClick(Page(play::kJumbotron)));
    EXPECT_EQ(TextOf(Page(play::kCrowd)), "High");
    for (const int next : {0, 2}) {
      Click(Page(play::kCrowd));
      EXPECT_EQ(g_details.current.crowddetail, next);
    }
  });
}

TEST_P(Details, BothPagesShowInEveryLanguage) {
  for (const Language language : {kEnglish, kGerman, kFrench, kSpanish, kItalian}) {
    Play({.driver = GetParam(), .language = language, .screen = kScreenDetails}, [] {
      Shot("details_game_play");
      ClickNext(dialog::kPage);
      EXPECT_THAT(TextOf(Page(display::kDefaultsButton)), testing::Not(HasSubstr("TXT_")));
      Shot("details_display");
    });
  }
}

PLAY_WITH_EACH_DRIVER(Details);

TEST(DisplayMode, ChangesAtOnceAndIsKept) {
  Play({.screen = kScreenDetails}, [] {
    ClickNext(dialog::kPage);
    ClickNext(Page(display::kMode));
    WaitForWidth(800);
    Click(Page(display::kTextures));
    EXPECT_FALSE(CanClick(dialog::kOkButton));
    Shot("details_800");
    ClickAt({20, 460});
    PickFromList(Page(display::kMode), 2);
    WaitForWidth(1024);
    EXPECT_EQ(TextOf(Page(display::kMode)), "1024 X 768");
    PickFromList(Page(display::kTextures), 2);
    Click(Page(display::kTripleBuffer));
    Shot("details_1024");
    RaiseGamma();
    Leave(dialog::kOkButton);
  });
  for (const char* switches : {"WINDOW", ""}) {
    Play({.switches = switches}, [] {
      EXPECT_EQ(platform::ShownFrame().width, 1024);
      EXPECT_EQ(DISPLAYINFO.buffer_count, 3);
      EXPECT_EQ(g_TextureLevel, 2);
      EXPECT_EQ(DETAILSVARS.gamma, 4.0);
    });
  }
  Play({.screen = kScreenDetails}, [] {
    ClickNext(dialog::kPage);
    Click(Page(display::kDefaultsButton));
    WaitForWidth(640);
    Leave(dialog::kOkButton);
    EXPECT_EQ(kHardware.Read("width", 0), 640);
    EXPECT_EQ(DETAILSVARS.gamma, 1.0);
  });
}

TEST(DisplayMode, CancelKeepsNothing) {
  InstallWithDetails("width=800\nheight=600\nshadows=2");
  const std::string before = ReadScratchText(kIni);
  Play({.screen = kScreenDetails}, [] {
    WaitForWidth(800);
    Click(Page(play::kShadows));
    ClickNext(dialog::kPage);
    const uint16_t ground = GroundPixel();
    RaiseGamma();
    EXPECT_NE(GroundPixel(), ground);
    ClickPrevious(Page(display::kMode));
    WaitForWidth(640);
    Leave(dialog::kCancelButton);
    WaitForWidth(800);

    Open(kScreenDetails);
    EXPECT_EQ(TextOf(dialog::kPreset), "Medium");
    EXPECT_EQ(TextOf(Page(play::kShadows)), "Small");
    EXPECT_EQ(g_details.presets[kPresetCustom].shadows, 2);
    Shot("details_game_play_800");
    ClickNext(dialog::kPage);
    EXPECT_EQ(GroundPixel(), ground);
  });
  EXPECT_EQ(ReadScratchText(kIni), before);
}

}  // namespace
