// Logos and portraits, from archives of flat colours.

#include "controls/fixture.h"
#include "platform/process.h"
#include "vaun/core/algorithms/bytes.h"
#include "vaun/core/algorithms/crc.h"

namespace {

using mkdata::Bytes;
using std::pair;

struct Part {
  const char* name;
  int width, height;
  uint32_t colour;
};

// Each part is known by its colour.
enum : uint32_t {
  kUpper = 0xFF801010,
  kReacting = 0xFF901010,
  kLit = 0xFFA01010,
  kCrest = 0xFF108010,
  kLower = 0xFF101080,
  kOwn = 0xFF808010,
  kFrench = 0xFF108080,
  kSmall = 0xFF801080,
  kFallback = 0xFF404040,
  kLoose = 0xFF408040,
  kTeamGround = 0xFF204060,
  kGenericGround = 0xFF604020,
};

Bytes File(std::initializer_list<Part> parts) {
  mkdata::ShapeFile file;
  for (const Part& part : parts) {
    mkdata::Canvas picture(part.width, part.height);
    std::ranges::fill(picture.pixels(), part.colour);
    file.Add(part.name, picture);
  }
  return file.Finish();
}

Bytes Flat(int side, uint32_t colour) { return File({{"0000", side, side, colour}}); }

Bytes Composite(const char* crest) {
  return File({{"uup ", 100, 16, kUpper},
               {"uup2", 100, 16, kReacting},
               {"uhl2", 100, 16, kLit},
               {crest, 60, 50, kCrest},
               {"dup ", 100, 18, kLower}});
}

class League : public ControlsTest {
 protected:
  League() {
    std::strcpy(logo.team.TEAMABR2, "ab");
    std::strcpy(logo.team.SHPNAME, "abtmlogo.fsh");
    std::strcpy(logo.team.CITYNAME, "HILL");
    std::strcpy(logo.team.TEAMNAME, "ELLIE");
    portrait.team = logo.team;
    std::strcpy(portrait.player.NAME, "HILL");
  }

  void StartWithArchives() {
    using mkdata::Pack;
    Bytes cut = Pack(Flat(30, kOwn));
    cut.resize(cut.size() / 2);
    WriteScratchFile("logos/logos.viv", mkdata::Archive({
                                            {"sntmlogo.fsh", Pack(Composite("LOGO"))},
                                            {"sn_load.fsh", Pack(Flat(30, kFallback))},
                                            {"ABTMLOGO.FSH", Pack(Composite("logo"))},
                                            {"ab_load.fsh", Flat(30, kOwn)},
                                            {"ab_loadf.fsh", Pack(Flat(30, kFrench))},
                                            {"2ablogo.fsh", Pack(Flat(12, kSmall))},
                                            {"xx_load.fsh", cut},
                                            {"kovtmlogo.fsh", Pack(Flat(30, kFallback))},
                                        }));
    WriteScratchFile(
        "plrdata/plrdata.viv",
        mkdata::Archive({{"own.fsh", Flat(140, kOwn)}, {"1NP1.fsh", Pack(Flat(140, kFallback))}}));
    const Bytes button =
        File({{"up  ", 84, 84, kUpper}, {"hl  ", 84, 84, kLit}, {"dn  ", 84, 84, kLower}});
    WriteScratchFile("plrdata/portbg.viv",
                     mkdata::Archive({{"ablgbg.fsh", Pack(Flat(144, kTeamGround))},
                                      {"volgbg.fsh", Flat(144, kGenericGround)},
                                      {"vosmbg.fsh", Pack(button)}}));
    Start();
  }

  Picture ShowLogo() { return Render(controls.RenderLogoControl, logo); }
  Picture ShowPortrait() { return Render(controls.RenderPortraitControl, portrait); }

  KOVLOGOCONTROL logo = Make<KOVLOGOCONTROL>(100, 84, VOLOGOSTATE_VISIBLE);
  KOVPORTCONTROL portrait = Make<KOVPORTCONTROL>(144, 157, VOPORTSTATE_VISIBLE, VOPORTSTYLE_LARGE);
};

TEST_F(League, WithoutArchivesOnlyTheNameIsDrawn) {
  Start();
  logo.style = 0xFE;
  EXPECT_TRUE(ShowLogo().Drawn().empty());
  EXPECT_EQ(controls.SetLogoControlHitFlags(&logo, 0, At(5, 5)), 0);
  EXPECT_EQ(SizeOf(controls.GetLogoControlDimensions, logo), pair(-1, -1));
  portrait.style |= VOPORTSTYLE_NAME;
  EXPECT_EQ(ShowPortrait().Drawn(), (Box{0, 144, 144, 157}));
}

TEST_F(League, APlainLogoIsChosenByStyleTeamAndLanguage) {
  settings.language = 2;
  StartWithArchives();
  EXPECT_EQ(SizeOf(controls.GetLogoControlDimensions, logo), pair(30, 30));
  const struct {
    const char* abbreviation;
    int code;
    uint32_t style;
    uint32_t shown;
  } cases[] = {
      {"ab", kLeagueTeam, 0, kOwn},
      {"ab", kHistoricalTeam, 0, kFrench},
      {"ab", kHistoricalTeam, VOLOGOSTYLE_SMALL, kSmall},
      {"zz", kLeagueTeam, 0, kFallback},
      {"xx", kLeagueTeam, 0, kFallback},
  };
  for (const auto& [abbreviation, code, style, shown] : cases) {
    std::strcpy(logo.team.TEAMABR2, abbreviation);
    logo.team.TEAMCODE = code;
    logo.style = style;
    EXPECT_EQ(ShowLogo()(3, 3), shown) << abbreviation;
  }
  logo.style = VOLOGOSTYLE_NAMED;
  EXPECT_TRUE(ShowLogo().Of(0xFFF0F0F0).empty());
  logo.team.TEAMCODE = 4;
  EXPECT_GT(ShowLogo().Of(0xFFF0F0F0).bottom, 25);
}

TEST_F(League, ACompositeLogoIsHitWhereItsPartsAreDrawn) {
  StartWithArchives();
  logo.style = 0xFE;
  EXPECT_EQ(SizeOf(controls.GetLogoControlDimensions, logo), pair(100, 84));
  const Picture picture = ShowLogo();
  EXPECT_EQ(picture.Of(kReacting), (Box{0, 0, 100, 16}));
  EXPECT_EQ(picture.Of(kCrest), (Box{20, 16, 80, 66}));
  EXPECT_EQ(picture.Of(kLower), (Box{0, 66, 100, 84}));
  for (auto [point, part] : {pair<uint32_t, uint32_t>{At(79, 16), VOLOGOSTATE_ONCREST},
                             {At(19, 16), 0},
                             {At(0, 66), VOLOGOSTATE_ONLOWER},
                             {At(99, 15), VOLOGOSTATE_ONUPPER}}) {
    EXPECT_EQ(controls.SetLogoControlHitFlags(&logo, 0, point), 1);
    EXPECT_EQ(logo.state, VOLOGOSTATE_VISIBLE | (part ? part | VOLOGOSTATE_INSIDE : 0));
  }
  EXPECT_EQ(ShowLogo()(0, 0), kLit);

  logo.style = VOLOGOSTYLE_COMPOSITE | VOLOGOSTYLE_UPPER | VOLOGOSTYLE_LOWER;
  EXPECT_EQ(SizeOf(controls.GetLogoControlDimensions, logo), pair(100, 34));
  EXPECT_TRUE(ShowLogo().Of(kInk).empty());
  logo.team.TEAMCODE = 7;
  const Box names = ShowLogo().Of(kInk);
  EXPECT_TRUE(names.left < 6 && names.top < 6 && names.right > 92 && names.bottom > 27) << names;
}

TEST_F(League, APortraitComesFromTheArchiveThenALooseFileThenTheGenericPicture) {
  Bytes vouched = Flat(140, kLoose);
  uint8_t trailer[12] = {'C', 'R', 'C', 'F'};
  BYTES_putle(trailer + 8, CRC_calc16(vouched.data(), vouched.size()), 4);
  vouched.insert(vouched.end(), trailer, trailer + 12);
  WriteScratchFile("update/sum.fsh", vouched);
  ++vouched.back();
  WriteScratchFile("update/badsum.fsh", vouched);
  for (const char* path : {"update/own.fsh", "update/new.FSH", "update/new.bmp", "out.fsh"})
    WriteScratchFile(path, Flat(140, kLoose));
  WriteScratchFile("update/junk.fsh", "SHPI and then nothing of use");
  StartWithArchives();

  for (auto [name, shown] : {pair{"own.fsh", kOwn},
                             {"new.fsh", kLoose},
                             {"sum.fsh", kLoose},
                             {"badsum.fsh", kFallback},
                             {"junk.fsh", kFallback},
                             {"new.bmp", kFallback},
                             {"..\\out.fsh", kFallback},
                             {"../out.fsh", kFallback},
                             {"", kFallback}}) {
    std::strcpy(portrait.player.L_PORT, name);
    EXPECT_EQ(ShowPortrait().Of(shown), (Box{2, 2, 142, 142})) << name;
  }
  EXPECT_EQ(ShowPortrait()(0, 0), kTeamGround);

  portrait.player = {};
  portrait.team = {};
  portrait.style |= VOPORTSTYLE_NAME | VOPORTSTYLE_NUMBER;
  const Picture empty_slot = ShowPortrait();
  EXPECT_EQ(std::ranges::count(empty_slot.pixels, kGenericGround), 144 * 144);
  EXPECT_EQ(empty_slot.Drawn().bottom, 144);
}

TEST_F(League, APortraitCarriesItsNameAndNumber) {
  StartWithArchives();
  portrait.style |= VOPORTSTYLE_NAME;
  EXPECT_EQ(SizeOf(controls.GetPortraitControlDimensions, portrait), pair(144, 157));
  const Box surname = ShowPortrait().Of(0xFFFFFFFF);
  EXPECT_NEAR(surname.left + surname.right, 144, 4);
  EXPECT_TRUE(surname.top > 144 && surname.bottom < 157) << surname;
  std::strcpy(portrait.player.FNAME, "Emil");
  EXPECT_LT(ShowPortrait().Of(0xFFFFFFFF).left, surname.left - 3);

  portrait.style = VOPORTSTYLE_LARGE | VOPORTSTYLE_NUMBER;
  const Box zero = ShowPortrait().Of(0xFFFFFFFF);
  portrait.player.NUMBER = -1;
  const Box double_zero = ShowPortrait().Of(0xFFFFFFFF);
  EXPECT_EQ(double_zero.right, zero.right);
  EXPECT_LT(double_zero.left, zero.left - 4);
}

TEST_F(League, OnlyAClickablePortraitLightsUp) {
  StartWithArchives();
  portrait.style = VOPORTSTYLE_BUTTON | VOPORTSTYLE_NAME;
  EXPECT_EQ(SizeOf(controls.GetPortraitControlDimensions, portrait), pair(84, 95));
  EXPECT_EQ(controls.SetPortraitControlHitFlags(&portrait, 0, At(83, 84)), 0);
  EXPECT_EQ(controls.SetPortraitControlHitFlags(&portrait, 0, At(83, 83)), 1);
  EXPECT_EQ(ShowPortrait()(0, 0), kUpper);
  const auto is_picture = [](uint32_t pixel) { return pixel != 0 && pixel != kUpper; };
  portrait.style &= ~VOPORTSTYLE_NAME;
  EXPECT_EQ(ShowPortrait().Where(is_picture), (Box{1, 1, 83, 83}));
  portrait.notify = [](KOVPORTCONTROL*, int) {};
  EXPECT_EQ(ShowPortrait()(0, 0), kLit);
  controls.SetPortraitControlHitFlags(&portrait, kLeftButton, At(0, 0));
  EXPECT_EQ(ShowPortrait()(0, 0), kLower);
}

TEST_F(League, APictureTooLargeForTheLibrarysHeapIsFatalAndListsIt) {
  WriteScratchFile("logos/logos.viv", mkdata::Archive({{"ab_load.fsh", Bytes(3 << 20)}}));
  SetEnvironmentVariableA("PRINT_DEVICE", "debugger,-console");
  EXPECT_EXIT((Start(), ShowLogo()), testing::ExitedWithCode(1),
              "OUT OF MEMORY.*ab_load.fsh.*TOTAL FREE MEMORY: 20[0-9]{5} ");
  SetEnvironmentVariableA("PRINT_DEVICE", nullptr);
}

}  // namespace
