#include "game/frontend/layout/layout.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "game/base/vpath.h"
#include "game/frontend/colours.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/checked_object.h"
#include "game/frontend/layout/layout_file.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/toolbar.h"
#include "platform/window.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/font/game_font.h"

namespace {

constexpr int kMostObjects = 32767;
constexpr int kCentred = -1;

std::atomic<HWND> g_parent_frame;

// Zeroed records from the tagged heap, or null after a report.
template <typename Record>
Record* New(const char* tag, int count = 1) {
  auto* records = static_cast<Record*>(MEM_alloc(tag, sizeof(Record) * count, MEM_defaultflags));
  if (records)
    std::uninitialized_value_construct_n(records, count);
  else
    ERROR_report("LAYMAN_Load - out of memory for %s\n", tag);
  return records;
}

// One "[itemN]" of a layout file.
class Section {
 public:
  Section(std::string_view text, int number) {
    std::snprintf(name_, sizeof name_, "[item%d]", number);
    lines_ = LAYFILE_FindSection(text, name_);
  }

  int Int(std::string_view key) const { return LAYFILE_GetInt(lines_, name_, key); }

  void String(std::string_view key, std::span<char> value) const {
    LAYFILE_GetString(lines_, name_, key, value);
  }

  uint32_t Colour(std::string_view key) const {
    char name[256];
    String(key, name);
    return VOColour_Get(name);
  }

  int Font() const {
    char name[256];
    String("font", name);
    return FONT_LayoutFontId(name);
  }

  // The keys of a button's three shapes differ in their suffix.
  void Shape(LayoutShape& shape, const char* suffix = "") const {
    char key[32];
    const auto suffixed = [&](const char* stem) {
      std::snprintf(key, sizeof key, "%s%s", stem, suffix);
      return key;
    };
    String(suffixed("SHAPE_vpath"), shape.folder);
    String(suffixed("SHAPE_file"), shape.file);
    shape.first_frame = Int(suffixed("SHAPE_startID"));
  }

  template <typename Placed>
  void Place(Placed& placed) const {
    placed.x = Int("xpos");
    placed.y = Int("ypos");
    placed.width = Int("width");
    placed.height = Int("height");
    placed.style = Int("style");
  }

 private:
  char name_[24];
  std::string_view lines_;
};

void Read(const Section& section, CaptionAttributes& caption) {
  section.String("text", caption.text);
  caption.font = section.Font();
}

void Read(const Section& section, TextAttributes& text) {
  Read(section, static_cast<CaptionAttributes&>(text));
  text.colour = section.Colour("colour");
  text.border_colour = section.Colour("border_colour");
  text.fill_colour = section.Colour("fill_colour");
  text.select_colour = section.Colour("select_colour");
  text.hilite_colour = section.Colour("hilite_colour");
  if (section.Int("style") & VOTEXTSTYLE_PICTURE) section.Shape(text.background);
}

void Read(const Section& section, ButtonAttributes& button) {
  Read(section, static_cast<CaptionAttributes&>(button));
  button.radio_group = section.Int("RadioGroup");
  button.use_custom_shape = section.Int("use_custom_shape") != 0;
  section.Shape(button.up, "_up");
  section.Shape(button.down, "_dn");
  section.Shape(button.highlight, "_hl");
}

void Read(const Section& section, SliderAttributes& slider) {
  slider.thumb_length = section.Int("thumblength");
  slider.thumb_text = section.Int("infoslidertext");
  slider.colour = section.Colour("colour");
}

void Read(const Section& section, LineAttributes& line) {
  line.colour = section.Colour("colour");
  line.border_colour = section.Colour("border_colour");
  line.size = section.Int("size");
}

void Read(const Section& section, ArtAttributes& art) {
  art.border_colour = section.Colour("border_colour");
  section.Shape(art.shape);
}

template <typename Attributes>
void ReadAttributes(const Section& section, laymanobj& object) {
  object.attributes = New<Attributes>("attrib");
  if (object.attributes)
    Read(section, object.attributes_as<Attributes>());
  else
    object.type = LAYMANOBJ_INVALID;
}

void ReadObject(const Section& section, laymanobj& object) {
  const int type = section.Int("kovtype");
  const bool known = type >= 0 && type < LAYMANOBJ_INVALID;
  object.type = known ? static_cast<LayoutObjectType>(type) : LAYMANOBJ_INVALID;
  section.Place(object);
  section.String("IDENT", object.ident);

  switch (object.type) {
    case LAYMANOBJ_BANNER:
    case LAYMANOBJ_MULTIBUTTON: return ReadAttributes<CaptionAttributes>(section, object);
    case LAYMANOBJ_TEXT: return ReadAttributes<TextAttributes>(section, object);
    case LAYMANOBJ_BUTTON: return ReadAttributes<ButtonAttributes>(section, object);
    case LAYMANOBJ_SLIDER: return ReadAttributes<SliderAttributes>(section, object);
    case LAYMANOBJ_LINE: return ReadAttributes<LineAttributes>(section, object);
    case LAYMANOBJ_GENERICART: return ReadAttributes<ArtAttributes>(section, object);
    case LAYMANOBJ_GENERIC: ERROR_report("generic object not implemented yet!\n"); return;
    default: return;
  }
}

lminst* ReadLayout(const char* name, std::string_view text) {
  const Section head(text, 0);
  const int numobj = head.Int("number_items");
  if (!LAYMAN_CHECK(numobj) || !LAYMAN_CHECK(numobj > 0 && numobj <= kMostObjects)) return nullptr;

  MemPtr<lminst> layout(New<lminst>(name));
  MemPtr<laymanobj> objects(New<laymanobj>("laymanobj", numobj));
  if (!layout || !objects) return nullptr;

  head.Place(*layout);
  if (layout->style & VOPANELSTYLE_TEXTURED) {
    layout->background = New<LayoutShape>("attrib");
    if (!layout->background) return nullptr;
    head.Shape(*layout->background);
  }

  layout->objects = std::span(objects.release(), numobj);
  int number = 1;
  for (laymanobj& object : layout->objects) ReadObject(Section(text, number++), object);
  std::ranges::sort(layout->objects, {},
                    [](const laymanobj& object) { return std::string_view(object.ident); });
  return layout.release();
}

bool IsMainFrame(const lminst& layout) { return layout.style & VOPANELSTYLE_TRANSPARENT; }

void CreateFrame(lminst& layout) {
  KOVBACKGROUND panel{};
  panel.x = layout.x;
  panel.y = layout.y;
  panel.width = layout.width;
  panel.height = layout.height;
  panel.style = layout.style;
  panel.transition_mask = layout.mode;
  if (layout.background) {
    panel.texture.folder = layout.background->folder;
    panel.texture.file = layout.background->file;
  }
  if (!IsMainFrame(layout) && (layout.style & VOPANELSTYLE_MODAL)) {
    if (panel.x == kCentred) panel.x = (kFrontEndWidth - panel.width) / 2;
    if (panel.y == kCentred) panel.y = (kFrontEndHeight - panel.height) / 2;
  }

  // A list that went on closing under a dialog would enable its owner again.
  if (layout.style & VOPANELSTYLE_MODAL) LAYMAN_AbandonPopup();
  layout.frame = VOCT_CreatePanel(&panel);
  if (IsMainFrame(layout)) g_parent_frame = layout.frame;
}

void SetParentFrameEnabled(bool enabled) {
  EnableWindow(g_parent_frame, enabled);
  if (TOOLBAR_GetLayout())
    TOOLBAR_Command(enabled ? kToolbarEnable : kToolbarDisable, kToolbarWindowBit);
}

void SetLayoutEnabled(lminst* layout, bool enabled) {
  if (!LAYMAN_CHECK_AS(layout, "lminst")) return;
  if (IsMainFrame(*layout))
    SetParentFrameEnabled(enabled);
  else if (layout->frame)
    EnableWindow(layout->frame, enabled);
}

}  // namespace

lminst* LAYMAN_Parse(const char* name, std::string_view text) { return ReadLayout(name, text); }

lminst* LAYMAN_Load(const char* name, int mode) {
  if (!LAYMAN_CHECK_AS(name, "filename")) return nullptr;
  const MemPtr<char> text(
      static_cast<char*>(VPATH_LoadShape(FILE_loadatomic, "layouts", name, kMemTop)));
  if (!text) return nullptr;

  lminst* layout = LAYMAN_Parse(name, std::string_view(text.get(), MEM_blocksize(text.get())));
  if (!layout) return nullptr;
  layout->mode = mode;
  if (layout->style) CreateFrame(*layout);
  return layout;
}

void LAYMAN_Free(lminst* layout) {
  if (!LAYMAN_CHECK_AS(layout, "lminst")) return;

  LAYMAN_AbandonPopup(layout);

  // The windows go first, since their records point into the blocks.
  if (layout->frame) VOCT_DestroyControl(layout->frame);
  for (laymanobj& object : layout->objects) {
    if (!layout->frame && object.hwnd) VOCT_DestroyControl(object.hwnd);
    MEM_free(object.attributes);
  }
  if (IsMainFrame(*layout)) g_parent_frame = nullptr;

  MEM_free(layout->background);
  MEM_free(layout->objects.data());
  MEM_free(layout);
}

void LAYMAN_EnableLayout(lminst* layout) { SetLayoutEnabled(layout, true); }
void LAYMAN_DisableLayout(lminst* layout) { SetLayoutEnabled(layout, false); }

HWND LAYMAN_GetParentFrame() { return g_parent_frame; }
void LAYMAN_EnableParentFrame() { SetParentFrameEnabled(true); }
void LAYMAN_DisableParentFrame() { SetParentFrameEnabled(false); }
