// The teams' logos in their three forms, and the backgrounds of their players' portraits.

#include <cctype>
#include <cstring>

#include "game/state/game_files.h"
#include "mkdata/draw/brand.h"
#include "mkdata/formats/archive.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/formats/text_table.h"
#include "mkdata/output.h"
#include "mkdata/pictures/crest.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr int kSmallSide = 48;
constexpr int kNamedSide = 112;
constexpr int kStripWidth = 176;
constexpr int kUpperHeight = 20;
constexpr int kCrestSide = 128;
constexpr int kCrestMargin = 4;
constexpr int kLowerHeight = 24;
constexpr int kSmallPortrait = 84;
constexpr int kLargePortrait = 144;

// A historic team's named logo comes in each language; these letters end the files' names.
constexpr const char* kLanguageLetters[] = {"g", "f", "s", "i"};

struct Captions {
  std::string city;
  std::string name;
};

enum class Look { kPlain, kAtRest, kHot, kPressed };

// Of UTF-8, in which the accented small letters follow 0xC3 and lie 32 above their capitals too.
std::string Capitals(std::string text) {
  for (size_t at = 0; at < text.size(); ++at) {
    const bool accented = at > 0 && text[at - 1] == 0xC3 && text[at] >= 0xA0;
    text[at] = accented ? text[at] - 32 : std::toupper(text[at]);
  }
  return text;
}

Row HistoricNames() {
  const auto tables = ReadTextTables();
  for (const Row& row : tables.at("global"))
    if (row[0] == "GLOBALTXT_HISTORICAL_TEAMNAME") return row;
  throw Error("error: the logos need the text GLOBALTXT_HISTORICAL_TEAMNAME");
}

Captions CaptionsOf(const Team& team) {
  if (team.row.TEAMCODE == kHistoricalTeam)
    return {"19" + team.FileCode() + " – 19" + team.FileCode()[0] + "9", Capitals(team.name)};
  return {Capitals(team.city), Capitals(team.name)};
}

// Adds a centred text to the path, squeezed if it is wider than `room`.
Canvas& Fitted(Canvas& canvas, const std::string& text, Point baseline, double room,
               TextStyle style) {
  style.align = kCentre;
  const double squeeze = std::min(1.0, room / std::max(1.0, TextWidth(text, style)));
  return canvas.Save()
      .Translate(baseline.x, baseline.y)
      .Scale(squeeze, 1)
      .Text(text, 0, 0, style)
      .Restore();
}

// Light, because the control prints a custom team's names on the strips in dark ink.
Canvas LightStrip(int height, const std::string& caption, Look look) {
  Canvas strip(kStripWidth, height);
  const Colour face = Themed(look == Look::kHot ? "amber" : "silver");
  strip.RoundRect(0, 0, kStripWidth, height, 3)
      .Fill(Vertical(0, height, {face.Lighter(0.6), face, face.Darker(0.14)}));
  Fitted(strip, caption, {kStripWidth / 2, 15}, kStripWidth - 44, {.size = 14, .tracking = 1})
      .Fill(Themed("ink"));
  if (look != Look::kPlain)
    strip.Polygon({{kStripWidth - 17, 8}, {kStripWidth - 7, 8}, {kStripWidth - 12, 14}})
        .Fill(Themed("ink"));
  return strip;
}

Canvas NameStrip(const Team& team, const std::string& name) {
  if (name.empty()) return LightStrip(kLowerHeight, name, Look::kPlain);
  Canvas strip(kStripWidth, kLowerHeight);
  strip.RoundRect(0, 0, kStripWidth, kLowerHeight, 3).Clip();
  strip.Cover(Vertical(0, kLowerHeight, {team.primary.Lighter(0.1), team.primary.Darker(0.3)}));
  for (double x : {-3, 8, kStripWidth - 16, kStripWidth - 10})
    Slant(strip, x, 0, x == 8 || x == kStripWidth - 16 ? 3 : 8, kLowerHeight).Fill(team.secondary);
  Fitted(strip, name, {kStripWidth / 2 - 1, 19}, kStripWidth - 44,
         {.face = "display", .size = 19, .tracking = 0.6})
      .FillOutlined(kWhite, DarkOf(team), 1.2);
  return strip;
}

class LogoMaker {
 public:
  void AddLogos(const Team& team) {
    const std::string code = team.FileCode();
    Add(logos_, code + "tmlogo.fsh", Stack(ShapeFile(), team, CaptionsOf(team)));
    Add(logos_, "2" + code + "logo.fsh", PictureFile(Crest(team, kSmallSide), Format::kIndexed));
    AddNamed(team, team.name, "");
    // The overlay over a match finds a team's small crest by the two letters of its code.
    const std::string letters(team.row.TEAMABR2, strnlen(team.row.TEAMABR2, 2));
    if (letters.size() == 2)
      Add(overlay_logos_, letters + ".fsh",
          PictureFile(Crest(team, kSmallSide), Format::kTrueColour));
  }

  void AddNamed(const Team& team, const std::string& name, const std::string& language_letter) {
    Add(logos_, team.FileCode() + "_load" + language_letter + ".fsh",
        PictureFile(Named(team, Capitals(name)), Format::kIndexed));
  }

  // For a team without a logo. Any form but the stack shows the file's first picture.
  void AddFallback(const Team& team) {
    Add(logos_, gamefile::kDefaultLogo,
        Stack(ShapeFile().Add("0000", Crest(team, kSmallSide)), team, {}));
  }

  void AddBackgrounds(const Team& team, const std::string& code) {
    Add(backgrounds_, code + gamefile::kLargePortraitGround,
        PictureFile(Background(team, kLargePortrait, Look::kPlain), Format::kHighColour));
    ShapeFile button;
    button.Add("up", Background(team, kSmallPortrait, Look::kAtRest), Format::kHighColour);
    button.Add("hl", Background(team, kSmallPortrait, Look::kHot), Format::kHighColour);
    button.Add("dn", Background(team, kSmallPortrait, Look::kPressed), Format::kHighColour);
    Add(backgrounds_, code + gamefile::kSmallPortraitGround, button.Finish());
  }

  void Write() const {
    WriteData(gamefile::kLogoArchive, Archive(logos_));
    WriteData(gamefile::kPortraitGroundArchive, Archive(backgrounds_));
    WriteData("miscgame", "smlogos.viv", Archive(overlay_logos_));
  }

 private:
  static void Add(std::vector<ArchiveEntry>& archive, const std::string& name, const Bytes& file) {
    archive.push_back({name, Pack(file)});
  }

  Canvas Crest(const Team& team, int side, int margin = 0) const {
    Canvas crest(side, side + 2 * margin);
    painter_.DrawCrest(crest, team, {side / 2.0, side / 2.0 + margin}, side);
    return crest;
  }

  Bytes Stack(ShapeFile file, const Team& team, const Captions& captions) const {
    return file.Add("uup", LightStrip(kUpperHeight, captions.city, Look::kPlain))
        .Add("uup2", LightStrip(kUpperHeight, captions.city, Look::kAtRest))
        .Add("uhl2", LightStrip(kUpperHeight, captions.city, Look::kHot))
        .Add("LOGO", Crest(team, kCrestSide, kCrestMargin))
        .Add("dup", NameStrip(team, captions.name))
        .Finish();
  }

  // The crest over a ribbon that bears the name.
  Canvas Named(const Team& team, const std::string& name) const {
    constexpr double kMiddle = kNamedSide / 2;
    constexpr double kTop = kNamedSide - 24;
    Canvas logo(kNamedSide, kNamedSide);
    painter_.DrawCrest(logo, team, {kMiddle, 50}, 100);
    Slant(logo, 2, kTop, kNamedSide - 8.5, 21).FillOutlined(DarkOf(team), BrightOf(team), 1.5);
    Fitted(logo, name, {kMiddle - 1, kTop + 17}, kNamedSide - 20,
           {.face = "display", .size = 18, .tracking = 0.4})
        .Fill(kWhite);
    return logo;
  }

  // The medium portrait shows only the top left of the large background, so that has no frame.
  Canvas Background(const Team& team, int side, Look look) const {
    const Colour wall = look == Look::kHot       ? team.primary.Lighter(0.2)
                        : look == Look::kPressed ? team.primary.Darker(0.3)
                                                 : team.primary;
    Canvas ground(side, side);
    ground.Cover(Radial({0.45 * side, 0.42 * side}, 0.8 * side,
                        {wall.Lighter(0.6), wall.Lighter(0.14), wall.Darker(0.55)}));
    Slant(ground, -0.12 * side, 0, 0.1 * side, side).Fill(team.secondary.Alpha(0.3));
    Slant(ground, 0.01 * side, 0, 0.025 * side, side).Fill(team.secondary.Alpha(0.3));
    Canvas mark(side, side);
    painter_.DrawEmblem(mark, team, {0.8 * side, 0.52 * side}, 0.62 * side);
    ground.Draw(mark, 0, 0, 0.16);
    // The picture ends two rows above the large background's foot.
    if (look == Look::kPlain)
      ground.Rect(0, side - 2, side, 2).Fill(Themed("night"));
    else
      ground.Rect(0, 0, side, side)
          .Stroke(Themed(look == Look::kAtRest ? "slate" : "amber"), look == Look::kAtRest ? 2 : 4);
    return ground;
  }

  CrestPainter painter_;
  std::vector<ArchiveEntry> logos_;
  std::vector<ArchiveEntry> backgrounds_;
  std::vector<ArchiveEntry> overlay_logos_;
};

}  // namespace

void BuildLogos() {
  const Row historic_names = HistoricNames();
  LogoMaker maker;
  for (const Team& team : ReadTeams()) {
    maker.AddLogos(team);
    maker.AddBackgrounds(team, team.FileCode());
    if (team.row.TEAMCODE != kHistoricalTeam) continue;
    for (size_t field = 2; const char* letter : kLanguageLetters) {
      const std::string& name = historic_names[field++];
      maker.AddNamed(team, name == "=" ? team.name : name, letter);
    }
  }

  // A control without a team asks for the empty code, and gets the league's own crest.
  const Team league{{}, {}, "", "Kov Zuno", Themed("royal"), Themed("amber"), "shield", "ball"};
  maker.AddLogos(league);
  maker.AddFallback(league);
  maker.AddBackgrounds(league, "vo");
  maker.Write();
}

}  // namespace mkdata
