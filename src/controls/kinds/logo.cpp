// A team's logo: one picture, or a crest between two strips that can carry its name.

#include <iterator>
#include <string>

#include "controls/art_pixels.h"
#include "controls/common.h"
#include "controls/league_records.h"
#include "controls/pictures.h"
#include "platform/text.h"
#include "vaun/font/game_font.h"

using namespace controls;
using platform::FieldText;

namespace {

// The logos of every team have the size of this one's.
constexpr char kSampleAbbreviation[] = "sn";
constexpr char kSampleComposite[] = "sntmlogo.fsh";

// By language; only historical teams have words in their picture.
constexpr const char* kPlainLogoEndings[] = {"_load.fsh", "_loadg.fsh", "_loadf.fsh", "_loads.fsh",
                                             "_loadi.fsh"};

constexpr uint32_t kLightNameColour = 0xFFF0F0F0;
constexpr int kNameLeft = 2;
constexpr int kNameRight = 3;

// Null where the logo has no such part. A plain logo is only a crest.
struct Parts {
  const SHAPE* upper;
  const SHAPE* crest;
  const SHAPE* lower;
};

// One of the three parts, and the bits that go with it.
struct Layer {
  const SHAPE* Parts::*part;
  uint32_t shown;
  uint32_t reacts;
  uint32_t pointed_at;
};

// From the top down.
constexpr Layer kLayers[] = {
    {&Parts::upper, VOLOGOSTYLE_UPPER, VOLOGOSTYLE_UPPERREACTS, VOLOGOSTATE_ONUPPER},
    {&Parts::crest, VOLOGOSTYLE_CREST, VOLOGOSTYLE_CRESTREACTS, VOLOGOSTATE_ONCREST},
    {&Parts::lower, VOLOGOSTYLE_LOWER, VOLOGOSTYLE_LOWERREACTS, VOLOGOSTATE_ONLOWER},
};

std::string EntryName(uint32_t style, std::string_view composite, std::string_view abbreviation,
                      unsigned language) {
  if (style & VOLOGOSTYLE_COMPOSITE) return std::string(composite);
  if (style & VOLOGOSTYLE_SMALL) return "2" + std::string(abbreviation) + "logo.fsh";
  if (language >= std::size(kPlainLogoEndings)) language = 0;
  return std::string(abbreviation) + kPlainLogoEndings[language];
}

PictureFile LOGO_Load(const KOVLOGOCONTROL& logo) {
  const SETEAM& team = logo.team;
  const int language = team.TEAMCODE == kHistoricalTeam ? Settings().language : 0;
  PictureFile own = PictureFile::FromArchive(
      kLogoArchive,
      EntryName(logo.style, FieldText(team.SHPNAME), FieldText(team.TEAMABR2), language));
  if (own) return own;
  return PictureFile::FromArchive(kLogoArchive, FieldText(Settings().default_logo));
}

const char* UpperPartName(const KOVLOGOCONTROL& logo) {
  if (!(logo.style & VOLOGOSTYLE_UPPERREACTS)) return "uup ";
  return logo.state & VOLOGOSTATE_ONUPPER ? "uhl2" : "uup2";
}

const SHAPE* Crest(const PictureFile& file) {
  const SHAPE* crest = file.Part("logo");
  return crest ? crest : file.Part("LOGO");
}

Parts LOGO_SelectParts(const KOVLOGOCONTROL& logo, const PictureFile& file) {
  if (!(logo.style & VOLOGOSTYLE_COMPOSITE)) return {.crest = file.First()};
  return {file.Part(UpperPartName(logo)), Crest(file), file.Part("dup ")};
}

// Every other team has its name in its art.
bool NeedsNamePrinted(const SETEAM& team) { return team.TEAMCODE == 4 || team.TEAMCODE == 7; }

void PrintNamesOnStrips(const KOVLOGOCONTROL& logo, const Parts& parts, int lower_top) {
  FONT_Select(kFontRegular);
  if (logo.style & VOLOGOSTYLE_UPPER) {
    const std::string city(FieldText(logo.team.CITYNAME));
    Print(kNameLeft, TextBox(city.c_str()).MiddleOf(parts.upper->height), kCaptionColour,
          city.c_str());
  }
  if (logo.style & VOLOGOSTYLE_LOWER) {
    const std::string name(FieldText(logo.team.TEAMNAME));
    const TextBox box(name.c_str());
    Print(parts.lower->width - box.width - box.left - kNameRight,
          lower_top + box.MiddleOf(parts.lower->height), kCaptionColour, name.c_str());
  }
}

// The crest is centred under the upper strip.
int LeftOf(const Layer& layer, const Parts& parts) {
  const bool centred = layer.part == &Parts::crest && parts.upper;
  return centred ? (parts.upper->width - parts.crest->width) / 2 : 0;
}

void DrawComposite(const KOVLOGOCONTROL& logo, const Parts& parts) {
  if (!parts.upper || !parts.crest || !parts.lower) return;
  int y = 0;
  for (const Layer& layer : kLayers) {
    if (!(logo.style & layer.shown)) continue;
    Draw(parts.*layer.part, LeftOf(layer, parts), y);
    y += (parts.*layer.part)->height;
  }
  if (NeedsNamePrinted(logo.team)) PrintNamesOnStrips(logo, parts, y - parts.lower->height);
}

void LOGO_Draw(const KOVLOGOCONTROL& logo, const Parts& parts) {
  if (logo.style & VOLOGOSTYLE_COMPOSITE) return DrawComposite(logo, parts);
  Draw(parts.crest, 0, 0);
  if (!(logo.style & VOLOGOSTYLE_NAMED) || !NeedsNamePrinted(logo.team)) return;
  FONT_Select(kFontRegular);
  Print(kNameLeft, 5, kLightNameColour, std::string(FieldText(logo.team.CITYNAME)).c_str());
  Print(kNameLeft, 18, kLightNameColour, std::string(FieldText(logo.team.TEAMNAME)).c_str());
}

uint32_t PartsAt(const KOVLOGOCONTROL& logo, const Parts& parts, int x, int y) {
  for (const Layer& layer : kLayers) {
    const SHAPE* shape = parts.*layer.part;
    if (!(logo.style & layer.shown) || !shape) continue;
    if (!ART_IsMiss(shape, x - LeftOf(layer, parts), y))
      return VOLOGOSTATE_INSIDE | BitIf(logo.style & layer.reacts, layer.pointed_at);
    y -= shape->height;
  }
  return 0;
}

}  // namespace

int RenderLogoControl(KOVLOGOCONTROL* logo) {
  if (!BeginRender(*logo, VOLOGOSTATE_VISIBLE)) return 0;
  const PictureFile file = LOGO_Load(*logo);
  LOGO_Draw(*logo, LOGO_SelectParts(*logo, file));
  return 0;
}

int SetLogoControlHitFlags(KOVLOGOCONTROL* logo, uint32_t keys, uint32_t point) {
  constexpr uint32_t kPointerBits = VOLOGOSTATE_MOUSEDOWN | VOLOGOSTATE_INSIDE |
                                    VOLOGOSTATE_ONUPPER | VOLOGOSTATE_ONCREST | VOLOGOSTATE_ONLOWER;
  const Pointer pointer(keys, point);
  const PictureFile file = LOGO_Load(*logo);
  const uint32_t hit = PartsAt(*logo, LOGO_SelectParts(*logo, file), pointer.x, pointer.y);
  return UpdateState(*logo, kPointerBits, hit | BitIf(pointer.down, VOLOGOSTATE_MOUSEDOWN));
}

void GetLogoControlDimensions(const KOVLOGOCONTROL* logo, int* width, int* height) {
  const PictureFile sample = PictureFile::FromArchive(
      kLogoArchive, EntryName(logo->style, kSampleComposite, kSampleAbbreviation, 0));
  if (!(logo->style & VOLOGOSTYLE_COMPOSITE)) return TakeSize(sample.First(), width, height);

  const Parts parts = {sample.Part("uup "), Crest(sample), sample.Part("dup ")};
  if (!parts.upper || !parts.crest || !parts.lower) return;
  *width = parts.upper->width;
  *height = 0;
  for (const Layer& layer : kLayers)
    if (logo->style & layer.shown) *height += (parts.*layer.part)->height;
}
