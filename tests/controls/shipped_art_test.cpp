// The league's own logos and portraits, through the controls that show them. With KOV_SHEETS naming
// a folder, contact sheets are saved there to be looked at.

#include <cstdlib>
#include <set>

#include "controls/fixture.h"
#include "mkdata/league/players.h"
#include "support/png.h"

namespace {

constexpr int kSheetWidth = 1500;
constexpr int kGap = 4;
constexpr uint32_t kNavy = 0xFF101A36;

void SaveSheet(const std::string& name, const std::vector<Picture>& pictures) {
  const char* const folder = std::getenv("KOV_SHEETS");
  if (!folder) return;
  const int width = pictures[0].width + kGap;
  const int height = pictures[0].height + kGap;
  const int across = kSheetWidth / width;
  const int rows = (std::ssize(pictures) + across - 1) / across;
  std::vector<uint32_t> sheet(kSheetWidth * rows * height, kNavy);
  for (int index = 0; const Picture& picture : pictures) {
    uint32_t* const corner = &sheet[index / across * height * kSheetWidth + index % across * width];
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        if (picture(x, y)) corner[y * kSheetWidth + x] = picture(x, y);
    ++index;
  }
  SavePngArgb(folder + ("/" + name + ".png"), sheet.data(), kSheetWidth, rows * height);
}

size_t CountDifferent(const std::vector<Picture>& pictures) {
  std::set<std::vector<uint32_t>> different;
  for (const Picture& picture : pictures) different.insert(picture.pixels);
  return different.size();
}

class ShippedArt : public ControlsTest {
 protected:
  void SetUp() override {
    mkdata::SetSourceFolder(KOV_DATA_DIR);
    teams = mkdata::ReadTeams();
    for (const char* archive : {"logos/logos.viv", "plrdata/plrdata.viv", "plrdata/portbg.viv"})
      CopyFromStage(std::string("demo/") + archive);
    settings = {"demo\\logos", "demo\\plrdata", "update", "", "update", "kovtmlogo.fsh", 16};
    Start();
  }

  Picture Logo(const SETEAM& team, uint32_t style) {
    auto logo = Make<KOVLOGOCONTROL>(0, 0, VOLOGOSTATE_VISIBLE, style);
    logo.team = team;
    controls.GetLogoControlDimensions(&logo, &logo.width, &logo.height);
    return Render(controls.RenderLogoControl, logo, 16);
  }

  Picture Portrait(const SEPLAYER& player, const SETEAM& team, uint32_t style) {
    auto portrait = Make<KOVPORTCONTROL>(0, 0, VOPORTSTATE_VISIBLE, style);
    portrait.player = player;
    portrait.team = team;
    controls.GetPortraitControlDimensions(&portrait, &portrait.width, &portrait.height);
    return Render(controls.RenderPortraitControl, portrait, 16);
  }

  std::vector<mkdata::Team> teams;
  const SETEAM custom_team = {.TEAMNAME = "Custom",
                              .CITYNAME = "Hometown",
                              .SHPNAME = "zztmlogo.fsh",
                              .TEAMCODE = 4,
                              .TEAMABR2 = "ZZ"};
};

TEST_F(ShippedArt, EveryTeamHasALogoOfItsOwnInEachForm) {
  constexpr uint32_t kWholeStack = 0x3E;
  const std::pair<const char*, uint32_t> forms[] = {
      {"small", VOLOGOSTYLE_SMALL}, {"named", 0}, {"stack", kWholeStack}};
  for (const auto& [form, style] : forms) {
    std::vector<Picture> logos;
    for (const mkdata::Team& team : teams) logos.push_back(Logo(team.row, style));
    logos.push_back(Logo(custom_team, style));
    for (const Picture& logo : logos) EXPECT_FALSE(logo.Drawn().empty()) << form;
    EXPECT_EQ(CountDifferent(logos), logos.size()) << form;
    SaveSheet(std::string("logos-") + form, logos);
  }
}

TEST_F(ShippedArt, PlayersHavePortraitsOfTheirOwnOnTheirTeamsBackgrounds) {
  constexpr int kEveryNth = 9;
  const std::vector<mkdata::Player> players = mkdata::ReadPlayers(teams);
  std::vector<Picture> faces = {Portrait({.NAME = "Unknown"}, custom_team, VOPORTSTYLE_LARGE)};
  std::vector<Picture> large = faces;
  std::vector<Picture> small;
  for (size_t index = 0; index < players.size(); index += kEveryNth) {
    const SEPLAYER& player = players[index].row;
    const SETEAM& team = teams[player.TEAM].row;
    faces.push_back(Portrait(player, custom_team, VOPORTSTYLE_LARGE));
    large.push_back(Portrait(player, team, VOPORTSTYLE_LARGE));
    small.push_back(
        Portrait(player, team, VOPORTSTYLE_BUTTON | VOPORTSTYLE_NAME | VOPORTSTYLE_NUMBER));
    EXPECT_FALSE(large.back() == faces.back()) << team.CITYNAME;
  }
  EXPECT_EQ(CountDifferent(faces), faces.size());
  SaveSheet("portraits-large", large);
  SaveSheet("portraits-small", small);
}

}  // namespace
