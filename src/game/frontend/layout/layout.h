// Layouts: what a screen, a dialog or the toolbar is made of. A layout is one frame window and an
// array of objects, each of which becomes a control when its owner asks for it (create.h).
//
// The layout manager runs on the game thread, or on the window thread inside a callback. It sends
// messages, so the game thread must not hold FELOCK around any of its calls.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/types.h"

enum LayoutObjectType : int {
  LAYMANOBJ_BANNER,
  LAYMANOBJ_TEXT,
  LAYMANOBJ_BUTTON,
  LAYMANOBJ_MULTIBUTTON,
  LAYMANOBJ_SLIDER,
  LAYMANOBJ_LOGO,
  LAYMANOBJ_PORTRAIT,
  LAYMANOBJ_DATAGRID,
  LAYMANOBJ_LINE,
  LAYMANOBJ_GENERICART,
  LAYMANOBJ_GENERIC,  // refused by the loader
  LAYMANOBJ_PLACE,    // only a rectangle and a style, such as the anchor of a list
  LAYMANOBJ_PROGRESSBAR,
  LAYMANOBJ_CHECKBOX,
  LAYMANOBJ_MOVIE,
  LAYMANOBJ_INVALID,
};

// What a layout is for. It is also the transition mask of its pictures.
enum LayoutMode : int { kLayoutScreen = 1, kLayoutToolbar = 2, kLayoutPopup = 4 };

// Controls point into these blocks for as long as they live.

struct LayoutShape {
  char folder[40];
  char file[256];
  int first_frame;
};

struct CaptionAttributes {  // banners and multi-buttons
  char text[256];           // a key of the text tables
  int font;
};

struct TextAttributes : CaptionAttributes {
  uint32_t colour;
  uint32_t border_colour;
  uint32_t fill_colour;
  uint32_t select_colour;
  uint32_t hilite_colour;
  LayoutShape background;
};

struct ButtonAttributes : CaptionAttributes {
  int radio_group;
  bool use_custom_shape;
  LayoutShape up, down, highlight;
};

struct SliderAttributes {
  int thumb_length;
  int thumb_text;
  uint32_t colour;
};

struct LineAttributes {
  uint32_t colour;
  uint32_t border_colour;
  int size;
};

struct ArtAttributes {
  uint32_t border_colour;
  LayoutShape shape;
};

// A screen may change an object's place and style before it creates the control.
struct laymanobj {
  LayoutObjectType type;
  int x, y;  // within the frame
  int width, height;
  uint32_t style;
  HWND hwnd;  // null until the object is created
  char ident[40];
  void* attributes;  // the type's block, or null

  template <typename Attributes>
  Attributes& attributes_as() const {
    return *static_cast<Attributes*>(attributes);
  }
};

struct lminst {
  int x, y;  // as read: -1 centres a dialog
  int width, height;
  uint32_t style;                // VOPANELSTYLE_*
  HWND frame;                    // null when the style is 0
  LayoutShape* background;       // of a textured frame
  std::span<laymanobj> objects;  // in IDENT order, which gives each its index
  int mode;
};

// Reads a file of the folder "layouts" and creates its frame, but no control. A file that is
// missing or describes no object is reported; the result is null if the program survives that.
lminst* LAYMAN_Load(const char* name, int mode);
// The records of a layout's text, with no frame; null for a text that describes no object.
lminst* LAYMAN_Parse(const char* name, std::string_view text);
// Destroys the frame, the controls, and a list that is open over one of them.
void LAYMAN_Free(lminst* layout);

// A screen's main layout takes the toolbar with it.
void LAYMAN_EnableLayout(lminst* layout);
void LAYMAN_DisableLayout(lminst* layout);

// The frame of the current screen, or null. A layout without a frame puts its controls there.
HWND LAYMAN_GetParentFrame();
// These also take the toolbar with them.
void LAYMAN_EnableParentFrame();
void LAYMAN_DisableParentFrame();
