#include "mkdata/formats/layout_words.h"

#include "controls/league_records.h"
#include "game/frontend/layout/layout.h"
#include "game/frontend/layout/lists.h"

namespace mkdata {
namespace {

constexpr Setting kCaption = {"text", Value::kTextKey, "text"};

constexpr Setting Font(std::string_view usual) { return {"font", Value::kFont, "font", usual}; }

constexpr Setting Border(uint32_t bits) {
  return {"border", Value::kColour, "border_colour", "SLATE", bits};
}

const ObjectKind kBanner = {"banner",
                            LAYMANOBJ_BANNER,
                            {{"amber", 0x01},
                             {"blue", 0x02},
                             {"green", 0x04},
                             {"purple", 0x08},
                             {"red", 0x10},
                             {"gold", 0x20}},
                            {kCaption, Font("banner")},
                            VOBANNERSTYLE_PICTURES};

const ObjectKind kText = {"text",
                          LAYMANOBJ_TEXT,
                          {{"left", VOTEXTSTYLE_LEFT},
                           {"right", VOTEXTSTYLE_RIGHT},
                           {"centre", VOTEXTSTYLE_CENTRE},
                           {"margin", VOTEXTSTYLE_LEFT | VOTEXTSTYLE_MARGIN},
                           {"boxed", VOTEXTSTYLE_BORDER},
                           {"topline", VOTEXTSTYLE_TOPLINE},
                           {"bottomline", VOTEXTSTYLE_BOTTOMLINE},
                           {"leftline", VOTEXTSTYLE_LEFTLINE},
                           {"rightline", VOTEXTSTYLE_RIGHTLINE},
                           {"edit", VOTEXTSTYLE_EDIT},
                           {"escaperestores", VOTEXTSTYLE_ESCAPERESTORES},
                           {"uppercase", VOTEXTSTYLE_UPPERCASE},
                           {"nocapture", VOTEXTSTYLE_NOCAPTURE},
                           {"showend", VOTEXTSTYLE_SHOWEND},
                           {"fitwidth", VOTEXTSTYLE_FITWIDTH},
                           {"splitacross", VOTEXTSTYLE_SPLITACROSS},
                           {"splitdown", VOTEXTSTYLE_SPLITDOWN},
                           {"sizetopicture", VOTEXTSTYLE_SIZETOPICTURE},
                           {"ownerdrawn", VOTEXTSTYLE_OWNERDRAWN},
                           {"lightdisabled", VOTEXTSTYLE_LIGHTDISABLED}},
                          {kCaption,
                           Font("regular"),
                           {"colour", Value::kColour, "colour", "TEXT1"},
                           Border(0),
                           {"fill", Value::kColour, "fill_colour", "", VOTEXTSTYLE_FILLED},
                           {"select", Value::kColour, "select_colour"},
                           {"hover", Value::kColour, "hilite_colour", "", VOTEXTSTYLE_HOVERCOLOUR},
                           {"shape", Value::kShape, "", "", VOTEXTSTYLE_PICTURE}}};

const ObjectKind kButton = {"button",
                            LAYMANOBJ_BUTTON,
                            {{"silver", VOBUTTONSTYLE_COLOUR1},
                             {"amber", VOBUTTONSTYLE_COLOUR2},
                             {"sky", VOBUTTONSTYLE_COLOUR3},
                             {"mint", VOBUTTONSTYLE_COLOUR4},
                             {"lilac", VOBUTTONSTYLE_COLOUR5},
                             {"wide", VOBUTTONSTYLE_WIDE},
                             {"tab", VOBUTTONSTYLE_TAB},
                             {"radio", VOBUTTONSTYLE_RADIO},
                             {"accept", VOBUTTONSTYLE_ACCEPT},
                             {"cancel", VOBUTTONSTYLE_CANCEL},
                             {"smallaccept", VOBUTTONSTYLE_SMALLACCEPT},
                             {"smallcancel", VOBUTTONSTYLE_SMALLCANCEL},
                             {"rectangular", VOBUTTONSTYLE_RECTANGULAR},
                             {"animated", VOBUTTONSTYLE_ANIMATED},
                             {"delayedclick", VOBUTTONSTYLE_DELAYEDCLICK},
                             {"holdforup", VOBUTTONSTYLE_HOLDFORUP},
                             {"holdforhighlight", VOBUTTONSTYLE_HOLDFORHIGHLIGHT}},
                            {kCaption,
                             Font("regular"),
                             {"group", Value::kNumber, "RadioGroup"},
                             {"up", Value::kShape, "_up", "", VOBUTTONSTYLE_OWNART},
                             {"down", Value::kShape, "_dn", "", VOBUTTONSTYLE_OWNART},
                             {"highlight", Value::kShape, "_hl", "", VOBUTTONSTYLE_OWNART}},
                            VOBUTTONSTYLE_COLOURS | VOBUTTONSTYLE_ICONS | VOBUTTONSTYLE_RADIO |
                                VOBUTTONSTYLE_TAB | VOBUTTONSTYLE_RECTANGULAR |
                                VOBUTTONSTYLE_OWNART};

const ObjectKind kMultiButton = {
    "multi",
    LAYMANOBJ_MULTIBUTTON,
    {{"silver", 0x01}, {"amber", 0x02}, {"sky", 0x04}, {"mint", 0x08}, {"lilac", 0x10}},
    {kCaption, Font("regular")}};

const ObjectKind kSlider = {"slider",
                            LAYMANOBJ_SLIDER,
                            {{"vertical", VOSLIDERSTYLE_VERTICAL},
                             {"horizontal", VOSLIDERSTYLE_HORIZONTAL | VOSLIDERSTYLE_SCROLLBAR},
                             {"arrows", VOSLIDERSTYLE_HORIZONTAL | VOSLIDERSTYLE_ARROWBAR},
                             {"knob", VOSLIDERSTYLE_HORIZONTAL | VOSLIDERSTYLE_KNOB},
                             {"gauge", VOSLIDERSTYLE_HORIZONTAL | VOSLIDERSTYLE_GRIDBAR}},
                            {{"thumb", Value::kNumber, "thumblength"},
                             {"shows", Value::kThumbText, "infoslidertext"},
                             {"colour", Value::kColour, "colour"}},
                            VOSLIDERSTYLE_HORIZONTAL | VOSLIDERSTYLE_VERTICAL};

const ObjectKind kLogo = {"logo",
                          LAYMANOBJ_LOGO,
                          {{"small", VOLOGOSTYLE_SMALL},
                           {"named", VOLOGOSTYLE_NAMED},
                           {"upper", VOLOGOSTYLE_COMPOSITE | VOLOGOSTYLE_UPPER},
                           {"crest", VOLOGOSTYLE_COMPOSITE | VOLOGOSTYLE_CREST},
                           {"lower", VOLOGOSTYLE_COMPOSITE | VOLOGOSTYLE_LOWER},
                           {"upperreacts", VOLOGOSTYLE_UPPERREACTS},
                           {"crestreacts", VOLOGOSTYLE_CRESTREACTS},
                           {"lowerreacts", VOLOGOSTYLE_LOWERREACTS}},
                          {}};

const ObjectKind kPortrait = {"portrait",
                              LAYMANOBJ_PORTRAIT,
                              {{"button", VOPORTSTYLE_BUTTON},
                               {"medium", VOPORTSTYLE_MEDIUM},
                               {"large", VOPORTSTYLE_LARGE},
                               {"name", VOPORTSTYLE_NAME},
                               {"number", VOPORTSTYLE_NUMBER}},
                              {}};

const ObjectKind kGrid = {"grid",
                          LAYMANOBJ_DATAGRID,
                          {{"selectrows", VOGRIDSTYLE_SELECTROWS},
                           {"selectioninview", VOGRIDSTYLE_SELECTIONINVIEW},
                           {"highlight", VOGRIDSTYLE_HIGHLIGHT},
                           {"hoverselects", VOGRIDSTYLE_HOVERSELECTS},
                           {"autohorizontalbar", VOGRIDSTYLE_AUTOHORIZONTALBAR},
                           {"autoverticalbar", VOGRIDSTYLE_AUTOVERTICALBAR},
                           {"silent", VOGRIDSTYLE_SILENT},
                           {"opaque", VOGRIDSTYLE_OPAQUE},
                           {"shaded", VOGRIDSTYLE_SHADED},
                           {"stock", VOGRIDSTYLE_STOCKPICTURE},
                           {"bands", VOGRIDSTYLE_BANDS},
                           {"separators", VOGRIDSTYLE_SEPARATORS},
                           {"margins", VOGRIDSTYLE_MARGINS}},
                          {}};

const ObjectKind kLine = {"line",
                          LAYMANOBJ_LINE,
                          {{"horizontal", VORECTSTYLE_HORIZONTALLINE},
                           {"vertical", VORECTSTYLE_VERTICALLINE},
                           {"outline", VORECTSTYLE_FRAME},
                           {"filled", VORECTSTYLE_FILLED}},
                          {{"colour", Value::kColour, "colour", "SLATE"},
                           Border(0),
                           {"size", Value::kNumber, "size", "1"}},
                          ~0u};

const ObjectKind kArt = {"art",
                         LAYMANOBJ_GENERICART,
                         {{"sizetoframe", VOARTSTYLE_SIZETOFRAME},
                          {"stretch", VOARTSTYLE_STRETCH},
                          {"centre", VOARTSTYLE_CENTRE},
                          {"animated", VOARTSTYLE_ANIMATED},
                          {"ownerdrawn", VOARTSTYLE_OWNERDRAWN},
                          {"alpha", VOARTSTYLE_ALPHA}},
                         {Border(VOARTSTYLE_BORDER), {"shape", Value::kShape, ""}}};

const ObjectKind kAnchor = {"anchor",
                            LAYMANOBJ_PLACE,
                            {{"up", VOLISTSTYLE_OPENUP},
                             {"down", VOLISTSTYLE_OPENDOWN},
                             {"leftward", VOLISTSTYLE_OPENLEFT},
                             {"rightward", VOLISTSTYLE_OPENRIGHT},
                             {"horizontally", VOLISTSTYLE_OPENHORIZONTALLY},
                             {"vertically", VOLISTSTYLE_OPENVERTICALLY},
                             {"popup", VOLISTSTYLE_POPUP},
                             {"texts", VOLISTSTYLE_TEXTS},
                             {"fullheight", VOLISTSTYLE_FULLHEIGHT},
                             {"markcurrent", VOLISTSTYLE_MARKCURRENT}},
                            {}};

const ObjectKind kCheckBox = {"checkbox",
                              LAYMANOBJ_CHECKBOX,
                              {{"large", VOCHECKSTYLE_LARGE}, {"small", VOCHECKSTYLE_SMALL}},
                              {},
                              VOCHECKSTYLE_LARGE | VOCHECKSTYLE_SMALL};

}  // namespace

const ObjectKind& FrameKind() {
  static const ObjectKind frame = {"frame",
                                   0,
                                   {{"screen", VOPANELSTYLE_TRANSPARENT},
                                    {"dialog", VOPANELSTYLE_MODAL | VOPANELSTYLE_TEXTURED},
                                    {"modal", VOPANELSTYLE_MODAL},
                                    {"navy", VOPANELSTYLE_TEXTURED},
                                    {"stock", VOPANELSTYLE_STOCK},
                                    {"titlestrip", VOPANELSTYLE_TITLESTRIP},
                                    {"nobevel", VOPANELSTYLE_NOBEVEL}},
                                   {{"shape", Value::kShape, "", "", VOPANELSTYLE_TEXTURED}}};
  return frame;
}

const std::vector<ObjectKind>& ObjectKinds() {
  static const std::vector<ObjectKind> kinds = {kBanner,
                                                kText,
                                                kButton,
                                                kMultiButton,
                                                kSlider,
                                                kLogo,
                                                kPortrait,
                                                kGrid,
                                                kLine,
                                                kArt,
                                                kAnchor,
                                                kCheckBox,
                                                {"progress", LAYMANOBJ_PROGRESSBAR, {}, {}},
                                                {"movie", LAYMANOBJ_MOVIE, {}, {}}};
  return kinds;
}

std::string_view LayoutFont(std::string_view word) {
  constexpr std::pair<std::string_view, std::string_view> kFonts[] = {
      {"tiny", "FONT_BUTTON_SMALL"},   {"smaller", "FONT_STAT_TINY"},
      {"small", "FONT_OBJECTS_SMALL"}, {"regular", "FONT_LABEL"},
      {"heading", "FONT_BANNER_SUB"},  {"banner", "FONT_BANNER_MAIN"}};
  for (const auto& [name, font] : kFonts)
    if (name == word) return font;
  return {};
}

}  // namespace mkdata
