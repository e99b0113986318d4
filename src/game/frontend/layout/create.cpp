#include "game/frontend/layout/create.h"

#include "controls/league_records.h"
#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/checked_object.h"
#include "platform/text.h"

namespace {

constexpr size_t kColumnFileNameSize = 25;

// Fills in what every kind shares, has `complete` add the rest, and creates the control.
template <typename Record, typename Complete>
HWND Create(lminst* layout, int index, LayoutObjectType type, HWND (*create)(const Record*),
            Complete complete) {
  laymanobj* object = layman::Object(layout, index, type);
  if (!object) return nullptr;

  Record record{};
  record.x = object->x;
  record.y = object->y;
  record.width = object->width;
  record.height = object->height;
  record.style = object->style;
  record.parent = layman::ParentOfControls(*layout);
  record.id = index;
  complete(record, *object);
  return object->hwnd = create(&record);
}

template <typename Record>
void SetCaption(Record& record, const CaptionAttributes& attributes, const char* text) {
  record.caption = text ? text : TEXT_Get(attributes.text);
  record.font = attributes.font;
}

// A shape without a file is no art at all.
void SetArt(CONTROLART& art, const LayoutShape& shape) {
  art.folder = shape.folder[0] ? shape.folder : nullptr;
  art.file = shape.file[0] ? shape.file : nullptr;
}

void SetButtonArt(BUTTONART& art, const LayoutShape& shape) {
  SetArt(art, shape);
  art.frame = shape.first_frame;
}

void SetTextLook(KOVTEXTCONTROL& text, const TextAttributes& attributes) {
  text.font = attributes.font;
  text.colour = attributes.colour;
  text.border_colour = attributes.border_colour;
  text.fill_colour = attributes.fill_colour;
  text.select_colour = attributes.select_colour;
  text.hilite_colour = attributes.hilite_colour;
  if (text.style & VOTEXTSTYLE_PICTURE) {
    SetArt(text.background, attributes.background);
    text.background_frame = static_cast<int16_t>(attributes.background.first_frame);
  }
}

void SetThumbLook(KOVSLIDERDATA& slider, const SliderAttributes& attributes) {
  slider.thumb_length = attributes.thumb_length;
  slider.colour = attributes.colour;
  const auto text = static_cast<ThumbText>(attributes.thumb_text);
  if (text == ThumbText::kNumber || text == ThumbText::kPercentage)
    slider.thumb_text = text;
  else if (slider.formatter)
    slider.thumb_text = ThumbText::kFormatter;
}

HWND CreateSlider(lminst* layout, int index, int minimum, int maximum, int page, int line,
                  const char* hint, SliderCallback hover, SliderCallback notify,
                  ThumbFormatter formatter, bool thumb_look) {
  const auto complete = [&](KOVSLIDERDATA& slider, const laymanobj& object) {
    slider.length = slider.style & VOSLIDERSTYLE_HORIZONTAL ? slider.width : slider.height;
    slider.minimum = minimum;
    slider.maximum = maximum;
    slider.page = page;
    slider.line = line;
    slider.hint = hint;
    slider.hover = hover;
    slider.notify = notify;
    slider.formatter = formatter;
    if (thumb_look) SetThumbLook(slider, object.attributes_as<SliderAttributes>());
  };
  return Create(layout, index, LAYMANOBJ_SLIDER, VOCT_CreateSlider, complete);
}

}  // namespace

HWND LAYMAN_CreateBanner(lminst* layout, int index, const char* text) {
  const auto complete = [&](KOVBANNERCONTROL& banner, const laymanobj& object) {
    SetCaption(banner, object.attributes_as<CaptionAttributes>(), text);
  };
  return Create(layout, index, LAYMANOBJ_BANNER, VOCT_CreateBanner, complete);
}

HWND LAYMAN_CreateText(lminst* layout, int index, const char* text, int max_length,
                       const char* hint, TextCallback notify, TextCallback hover) {
  const auto complete = [&](KOVTEXTCONTROL& label, const laymanobj& object) {
    const auto& attributes = object.attributes_as<TextAttributes>();
    SetTextLook(label, attributes);
    if (max_length) label.style |= VOTEXTSTYLE_OWNBUFFER;
    label.text = text ? text : TEXT_Get(attributes.text);
    label.max_length = max_length;
    label.hint = hint;
    label.notify = notify;
    label.hover = hover;
  };
  return Create(layout, index, LAYMANOBJ_TEXT, VOCT_CreateText, complete);
}

HWND LAYMAN_CreateTextEx(lminst* layout, int index, char* buffer, int max_length, int caret,
                         int max_width, const char* hint, decltype(KOVTEXTCONTROL::filter) filter,
                         decltype(KOVTEXTCONTROL::validator) validator, TextCallback key_callback,
                         TextCallback notify) {
  const auto complete = [&](KOVTEXTCONTROL& field, const laymanobj& object) {
    SetTextLook(field, object.attributes_as<TextAttributes>());
    if (!buffer) field.style |= VOTEXTSTYLE_OWNBUFFER;
    field.text = buffer;
    field.max_length = max_length;
    field.max_width = max_width;
    field.caret = caret;
    field.hint = hint;
    field.filter = filter;
    field.validator = validator;
    field.key_callback = key_callback;
    field.notify = notify;
  };
  return Create(layout, index, LAYMANOBJ_TEXT, VOCT_CreateText, complete);
}

HWND LAYMAN_CreateButton(lminst* layout, int index, const char* text, const char* hint,
                         ButtonCallback notify, ButtonCallback hover) {
  const auto complete = [&](KOVBUTTONDATA& button, const laymanobj& object) {
    const auto& attributes = object.attributes_as<ButtonAttributes>();
    SetCaption(button, attributes, text);
    if (button.style & (VOBUTTONSTYLE_ACCEPT | VOBUTTONSTYLE_CANCEL)) button.caption = text;
    button.state = attributes.radio_group << kButtonGroupShift & VOBUTTONSTATE_GROUP;
    button.hint = hint;
    button.notify = notify;
    button.hover = hover;
    if (attributes.use_custom_shape) {
      button.style |= VOBUTTONSTYLE_OWNART;
      SetButtonArt(button.up, attributes.up);
      SetButtonArt(button.down, attributes.down);
      SetButtonArt(button.highlight, attributes.highlight);
    }
  };
  return Create(layout, index, LAYMANOBJ_BUTTON, VOCT_CreateButton, complete);
}

HWND LAYMAN_CreateMultiButton(lminst* layout, int index, const char* text, const char* hint,
                              MultiButtonCallback notify, MultiButtonCallback hover) {
  const auto complete = [&](KOVMLTIBUTDATA& button, const laymanobj& object) {
    SetCaption(button, object.attributes_as<CaptionAttributes>(), text);
    button.hint = hint;
    button.notify = notify;
    button.hover = hover;
  };
  return Create(layout, index, LAYMANOBJ_MULTIBUTTON, VOCT_CreateMultiButton, complete);
}

HWND LAYMAN_CreateCheckbox(lminst* layout, int index, ControlCallback<KOVCHECKBOXDATA> notify,
                           int checked) {
  const auto complete = [&](KOVCHECKBOXDATA& box, const laymanobj&) {
    box.checked = checked;
    box.notify = notify;
  };
  return Create(layout, index, LAYMANOBJ_CHECKBOX, VOCT_CreateCheckBox, complete);
}

HWND LAYMAN_CreateSlider(lminst* layout, int index, int minimum, int maximum, int page, int line,
                         const char* hint, SliderCallback hover, SliderCallback notify) {
  return CreateSlider(layout, index, minimum, maximum, page, line, hint, hover, notify, nullptr,
                      /*thumb_look=*/false);
}

HWND LAYMAN_CreateSliderEx(lminst* layout, int index, int minimum, int maximum, int page, int line,
                           const char* hint, SliderCallback hover, SliderCallback notify,
                           ThumbFormatter thumb_text) {
  return CreateSlider(layout, index, minimum, maximum, page, line, hint, hover, notify, thumb_text,
                      /*thumb_look=*/true);
}

HWND LAYMAN_CreateLogo(lminst* layout, int index, const char* hint, const SETEAM* team,
                       ControlCallback<KOVLOGOCONTROL> notify) {
  const auto complete = [&](KOVLOGOCONTROL& logo, const laymanobj&) {
    if (team) logo.team = *team;
    logo.hint = hint;
    logo.notify = notify;
  };
  return Create(layout, index, LAYMANOBJ_LOGO, VOCT_CreateLogo, complete);
}

HWND LAYMAN_CreatePortrait(lminst* layout, int index, const char* hint, const SETEAM* team,
                           const SEPLAYER* player, ControlCallback<KOVPORTCONTROL> notify) {
  if (!LAYMAN_CHECK_AS(team, "teaminf")) return nullptr;
  const auto complete = [&](KOVPORTCONTROL& portrait, const laymanobj&) {
    if (player)
      portrait.player = *player;
    else
      portrait.player.TEAM = team->TEAMNUM;
    portrait.team = *team;
    portrait.hint = hint;
    portrait.notify = notify;
  };
  return Create(layout, index, LAYMANOBJ_PORTRAIT, VOCT_CreatePortrait, complete);
}

HWND LAYMAN_CreateDataGrid(lminst* layout, int index, int rows, int header_rows, int column_gap,
                           int header_gap, int row_gap,
                           decltype(KOVDGRIDDATA::row_callback) row_callback,
                           decltype(KOVDGRIDDATA::prerender_callback) prerender_callback,
                           decltype(KOVDGRIDDATA::click_callback) click_callback,
                           const char* column_file) {
  const auto complete = [&](KOVDGRIDDATA& grid, const laymanobj&) {
    if (grid.style & VOGRIDSTYLE_SELECTIONINVIEW) grid.style |= VOGRIDSTYLE_AUTOVERTICALBAR;
    grid.row_count = rows;
    grid.header_rows = header_rows;
    grid.column_gap = column_gap;
    grid.header_gap = header_gap;
    grid.row_gap = row_gap;
    grid.row_callback = row_callback;
    grid.prerender_callback = prerender_callback;
    grid.click_callback = click_callback;
    if (column_file) platform::CopyText({grid.column_file, kColumnFileNameSize}, column_file);
  };
  return Create(layout, index, LAYMANOBJ_DATAGRID, VOCT_CreateDataGrid, complete);
}

HWND LAYMAN_CreateLine(lminst* layout, int index) {
  const auto complete = [](KOVRECTDATA& line, const laymanobj& object) {
    const auto& attributes = object.attributes_as<LineAttributes>();
    line.fill_colour = attributes.colour;
    line.border_colour = attributes.border_colour;
    line.thickness = attributes.size;
  };
  return Create(layout, index, LAYMANOBJ_LINE, VOCT_CreateRectangle, complete);
}

void LAYMAN_CreateAllLines(lminst* layout) {
  if (!LAYMAN_CHECK_AS(layout, "lminst")) return;
  for (int index = 0; index < std::ssize(layout->objects); ++index)
    if (layout->objects[index].type == LAYMANOBJ_LINE) LAYMAN_CreateLine(layout, index);
}

HWND LAYMAN_CreateGenericArt(lminst* layout, int index, int frame,
                             decltype(KOVGENARTDATA::notify) notify,
                             decltype(KOVGENARTDATA::hover) hover) {
  const auto complete = [&](KOVGENARTDATA& art, const laymanobj& object) {
    const auto& attributes = object.attributes_as<ArtAttributes>();
    SetArt(art.art, attributes.shape);
    art.border_colour = attributes.border_colour;
    art.frame = frame;
    art.notify = notify;
    art.hover = hover;
  };
  return Create(layout, index, LAYMANOBJ_GENERICART, VOCT_CreateGenericArt, complete);
}

HWND LAYMAN_CreateProgress(lminst* layout, int index, int position, int minimum, int maximum,
                           int step) {
  const auto complete = [&](KOVPROGRESSBAR& bar, const laymanobj&) {
    bar.position = position;
    bar.minimum = minimum;
    bar.maximum = maximum;
    bar.step = step;
  };
  return Create(layout, index, LAYMANOBJ_PROGRESSBAR, VOCT_CreateProgressBar, complete);
}

HWND LAYMAN_CreateMovie(lminst* layout, int index, const char* file) {
  const auto complete = [&](KOVMOVIEDATA& movie, const laymanobj&) {
    VPATH_MakePath(movie.file, "movies", file);
  };
  return Create(layout, index, LAYMANOBJ_MOVIE, VOCT_CreateMovie, complete);
}
