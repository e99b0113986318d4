// The control records. The front end owns one for each control window and hands it to Controls.dll
// to be drawn, measured and hit-tested; the library keeps no pointer to it between calls.
//
// A state word holds what changes while the control lives, a style word what its layout asked for.
// Colours are 0xAARRGGBB. Logos and portraits are in league_records.h.
#pragma once

#include <cstdint>

#include "database/database.h"
#include "platform/types.h"

struct SHAPE;
struct SHAPEFILE;
struct WINDOW;

// What every record begins with.
struct CONTROLHEAD {
  WINDOW* surface;  // the library draws into this
  int x, y;         // in the parent's client area
  int width, height;
  int16_t layer;
  uint32_t state;
  uint32_t style;
  HWND parent;
  HWND self;
  int id;
};

// Notify and hover callbacks run on the window thread.
template <typename Record>
using ControlCallback = void (*)(Record* record, int code);

// A shape file that the front end has mapped for a control.
struct CONTROLART {
  const char* folder;  // a virtual folder
  const char* file;    // null when the control has no such art
  SHAPEFILE* contents;
  SHAPE* shape;  // the frame that the control started with
  int handle;    // of the file system
};

// Panels

enum : uint32_t {
  VOPANELSTATE_VISIBLE = 0x01,
  VOPANELSTATE_ENABLED = 0x02,
  VOPANELSTATE_DIRTY = 0x04,
  VOPANELSTATE_FRAMEWASENABLED = 0x08,  // when this modal panel opened
  VOPANELSTATE_TOOLBARWASENABLED = 0x10,

  VOPANELSTYLE_TRANSPARENT = 0x1,
  VOPANELSTYLE_MODAL = 0x2,
  VOPANELSTYLE_SEETHROUGHWINDOW = 0x4,
  VOPANELSTYLE_TEXTURED = 0x8,
  VOPANELSTYLE_DROPDOWNLIST = 0x10,
  VOPANELSTYLE_OPENDOWN = 0x20,
  VOPANELSTYLE_OPENUP = 0x40,
  VOPANELSTYLE_OPENLEFT = 0x80,
  VOPANELSTYLE_OPENRIGHT = 0x100,
  VOPANELSTYLE_OPENVERTICALLY = 0x200,
  VOPANELSTYLE_OPENHORIZONTALLY = 0x400,
  VOPANELSTYLE_BLANK = 0x800,  // rendered, without a picture
  VOPANELSTYLE_POPUPLIST = 0x40000,
  VOPANELSTYLE_STOCK = 0x80000,  // the stock picture, bevelled at its present size
  VOPANELSTYLE_TITLESTRIP = 0x100000,
  VOPANELSTYLE_NOBEVEL = 0x200000,
};

// A panel's place in the list of open panels.
struct PANELNODE : LINK4 {
  HWND window;
  uint32_t style;
};

enum class PanelAnimation { kStill, kOpening, kClosing, kClosed };

struct KOVBACKGROUND : CONTROLHEAD {
  HWND owner;  // disabled while a modal panel is open
  int transition_mask;
  CONTROLART texture;
  PANELNODE node;
  PanelAnimation animation;
  int target_x, target_y;  // the rectangle of the fully open panel
  int target_width, target_height;
};

// Banners

enum : uint32_t {
  VOBANNERSTATE_DIRTY = 0x01,
  VOBANNERSTATE_VISIBLE = 0x02,
  VOBANNERSTATE_ANIMATING = 0x04,

  VOBANNERSTYLE_PICTURES = 0x3F,  // one bit a picture; the highest wins
  VOBANNERSTYLE_SECONDLOGOS = 0x20,
};

struct KOVBANNERCONTROL : CONTROLHEAD {
  const char* caption;
  int font;
  int frame;  // of the logo; rendering wraps it to 0
};

// Buttons

enum : uint32_t {
  VOBUTTONSTATE_PRESSED = 0x0001,
  VOBUTTONSTATE_CHECKED = 0x0002,
  VOBUTTONSTATE_HOT = 0x0004,
  VOBUTTONSTATE_GROUP = 0x0078,  // the radio group's number
  VOBUTTONSTATE_DIRTY = 0x0080,
  VOBUTTONSTATE_VISIBLE = 0x0100,
  VOBUTTONSTATE_ENABLED = 0x0200,
  VOBUTTONSTATE_INACTIVE = 0x0400,  // looks disabled, and still works
  VOBUTTONSTATE_MOUSEDOWN = 0x0800,
  VOBUTTONSTATE_INSIDE = 0x1000,
  VOBUTTONSTATE_HELD = 0x2000,  // HOT and PRESSED no longer follow INSIDE and MOUSEDOWN

  VOBUTTONSTYLE_RADIO = 0x0002,
  VOBUTTONSTYLE_ANIMATED = 0x0004,
  VOBUTTONSTYLE_COLOUR1 = 0x0008,
  VOBUTTONSTYLE_COLOUR2 = 0x0010,
  VOBUTTONSTYLE_COLOUR3 = 0x0020,
  VOBUTTONSTYLE_COLOUR4 = 0x0040,
  VOBUTTONSTYLE_COLOUR5 = 0x0080,
  VOBUTTONSTYLE_WIDE = 0x0100,  // a colour's one fixed picture, in place of its stretching caps
  VOBUTTONSTYLE_HOLDFORUP = 0x0200,
  VOBUTTONSTYLE_DELAYEDCLICK = 0x0400,
  VOBUTTONSTYLE_HOLDFORHIGHLIGHT = 0x0800,
  VOBUTTONSTYLE_ACCEPT = 0x1000,
  VOBUTTONSTYLE_CANCEL = 0x2000,
  VOBUTTONSTYLE_SMALLACCEPT = 0x4000,
  VOBUTTONSTYLE_SMALLCANCEL = 0x8000,
  VOBUTTONSTYLE_TAB = 0x10000,  // caps with a one-pixel bevel
  VOBUTTONSTYLE_RECTANGULAR = 0x20000,
  VOBUTTONSTYLE_OWNART = 0x40000,

  VOBUTTONSTYLE_COLOURS = 0x00F8,
  VOBUTTONSTYLE_ICONS = 0xF000,
  VOBUTTONSTYLE_FIXEDSIZE = VOBUTTONSTYLE_ICONS | VOBUTTONSTYLE_WIDE | VOBUTTONSTYLE_RADIO,
};
constexpr int kButtonGroupShift = 3;

// A button's own animation for one look.
struct BUTTONART : CONTROLART {
  int frame;
  int frames;  // counted again whenever the library picks this art
};

struct KOVBUTTONDATA : CONTROLHEAD {
  const char* caption;
  const char* hint;
  int font;
  ControlCallback<KOVBUTTONDATA> notify;
  ControlCallback<KOVBUTTONDATA> hover;
  BUTTONART up, down, highlight;
  int click_interval;   // milliseconds
  uint32_t last_click;  // GetTickCount
};

// Check boxes

enum : uint32_t {
  VOCHECKSTATE_INSIDE = 0x01,
  VOCHECKSTATE_DIRTY = 0x02,
  VOCHECKSTATE_VISIBLE = 0x04,
  VOCHECKSTATE_ENABLED = 0x08,

  VOCHECKSTYLE_LARGE = 0x01,
  VOCHECKSTYLE_SMALL = 0x02,
};

struct KOVCHECKBOXDATA : CONTROLHEAD {
  int checked;
  ControlCallback<KOVCHECKBOXDATA> notify;
};

// Multi-buttons: a left arrow, a captioned middle and a right arrow

enum : uint32_t {
  VOMULTISTATE_MOUSEDOWN = 0x01,
  VOMULTISTATE_INSIDE = 0x02,
  VOMULTISTATE_DIRTY = 0x04,
  VOMULTISTATE_ONLEFT = 0x08,
  VOMULTISTATE_ONRIGHT = 0x10,
  VOMULTISTATE_ONMIDDLE = 0x20,
  VOMULTISTATE_VISIBLE = 0x40,
  VOMULTISTATE_ENABLED = 0x80,

  VOMULTISTYLE_COLOURS = 0x1F,  // one bit a colour; the lowest wins
};

struct KOVMLTIBUTDATA : CONTROLHEAD {
  const char* caption;
  const char* hint;
  int font;
  ControlCallback<KOVMLTIBUTDATA> notify;
  ControlCallback<KOVMLTIBUTDATA> hover;
};

// Sliders and scroll bars. The first arrow is the top or the right one, and each stretch of the
// track is named for the arrow at its end.

enum : uint32_t {
  VOSLIDERSTATE_ONFIRSTARROW = 0x001,
  VOSLIDERSTATE_ONSECONDARROW = 0x002,
  VOSLIDERSTATE_ONTHUMB = 0x004,
  VOSLIDERSTATE_ONFIRSTTRACK = 0x008,
  VOSLIDERSTATE_ONSECONDTRACK = 0x010,
  VOSLIDERSTATE_MOUSEDOWN = 0x020,
  VOSLIDERSTATE_DIRTY = 0x040,
  VOSLIDERSTATE_VISIBLE = 0x080,
  VOSLIDERSTATE_ENABLED = 0x100,
  VOSLIDERSTATE_REPEATING = 0x200,
  VOSLIDERSTATE_POINTER = 0x03F,  // all that the hit test writes

  VOSLIDERSTYLE_HORIZONTAL =
      0x01,  // the axis, for the front end; one of the next five goes with it
  VOSLIDERSTYLE_SCROLLBAR = 0x04,
  VOSLIDERSTYLE_ARROWBAR = 0x08,
  VOSLIDERSTYLE_KNOB = 0x10,
  VOSLIDERSTYLE_GRIDBAR = 0x20,
  VOSLIDERSTYLE_GRIDBAR2 = 0x40,  // drawn alike
  VOSLIDERSTYLE_VERTICAL = 0x02,  // always a scroll bar
};

// What a grid bar writes on its thumb.
enum class ThumbText { kNone, kNumber, kPercentage, kFormatter };

struct KOVSLIDERDATA : CONTROLHEAD {
  int length;  // in pixels, along the axis
  int position;
  int maximum, minimum;
  int page, line;
  int thumb_offset;  // in pixels
  int thumb_length;  // rendering a grid bar cuts it to the track
  int grab_offset;
  HWND horizontal_partner;
  HWND vertical_partner;
  const char* hint;
  ControlCallback<KOVSLIDERDATA> hover;
  ControlCallback<KOVSLIDERDATA> notify;
  ThumbText thumb_text;
  const char* (*formatter)(KOVSLIDERDATA* slider, int position);  // may answer null
  uint32_t colour;
  int first_arrow_width, first_arrow_height;
  int second_arrow_width, second_arrow_height;
};

// Progress bars, rectangles, pictures and movies share their state bits.

enum : uint32_t {
  VOPLAINSTATE_DIRTY = 0x02,
  VOPLAINSTATE_VISIBLE = 0x04,
  VOPLAINSTATE_ENABLED = 0x08,
};

struct KOVPROGRESSBAR : CONTROLHEAD {
  int position;
  int minimum, maximum;
  int step;
};

enum : uint32_t {
  VORECTSTYLE_HORIZONTALLINE = 0x01,
  VORECTSTYLE_VERTICALLINE = 0x02,
  VORECTSTYLE_FRAME = 0x10,
  VORECTSTYLE_FILLED = 0x20,
};

struct KOVRECTDATA : CONTROLHEAD {
  uint32_t fill_colour;
  uint32_t border_colour;
  int thickness;
};

enum : uint32_t {
  VOARTSTYLE_SIZETOFRAME = 0x01,
  VOARTSTYLE_STRETCH = 0x02,
  VOARTSTYLE_CENTRE = 0x04,
  VOARTSTYLE_BORDER = 0x08,
  VOARTSTYLE_ANIMATED = 0x10,
  VOARTSTYLE_OWNERDRAWN = 0x20,
  VOARTSTYLE_ALPHA = 0x40,  // a 32-bit surface
};

struct KOVGENARTDATA : CONTROLHEAD {
  uint32_t border_colour;
  CONTROLART art;
  void (*notify)(KOVGENARTDATA* art, UINT message, int x, int y);
  void (*hover)(KOVGENARTDATA* art, UINT message, int x, int y);
  int frames;
  int frame;
  int interval;  // milliseconds
};

struct KOVMOVIEDATA : CONTROLHEAD {
  char file[256];
};

// Texts and edit fields

enum : uint32_t {
  VOTEXTSTATE_BLINK = 0x01,
  VOTEXTSTATE_FOCUS = 0x02,
  VOTEXTSTATE_HOT = 0x04,
  VOTEXTSTATE_DIRTY = 0x08,
  VOTEXTSTATE_VISIBLE = 0x10,
  VOTEXTSTATE_ENABLED = 0x20,

  VOTEXTSTYLE_LEFT = 0x1,
  VOTEXTSTYLE_RIGHT = 0x2,
  VOTEXTSTYLE_CENTRE = 0x4,
  VOTEXTSTYLE_BORDER = 0x8,
  VOTEXTSTYLE_FILLED = 0x10,
  VOTEXTSTYLE_PICTURE = 0x20,
  VOTEXTSTYLE_EDIT = 0x40,
  VOTEXTSTYLE_FITWIDTH = 0x100,
  VOTEXTSTYLE_ESCAPERESTORES = 0x200,
  VOTEXTSTYLE_OWNBUFFER = 0x400,
  VOTEXTSTYLE_UPPERCASE = 0x800,
  VOTEXTSTYLE_HOVERCOLOUR = 0x2000,
  VOTEXTSTYLE_SPLITACROSS = 0x4000,  // the picture's halves are pinned to the left and right edges
  VOTEXTSTYLE_SPLITDOWN = 0x8000,    // and to the top and bottom
  VOTEXTSTYLE_SIZETOPICTURE = 0x10000,
  VOTEXTSTYLE_OWNERDRAWN = 0x20000,
  VOTEXTSTYLE_NOCAPTURE = 0x40000,
  VOTEXTSTYLE_TOPLINE = 0x80000,
  VOTEXTSTYLE_BOTTOMLINE = 0x100000,
  VOTEXTSTYLE_LEFTLINE = 0x200000,
  VOTEXTSTYLE_RIGHTLINE = 0x400000,
  VOTEXTSTYLE_SHOWEND = 0x800000,  // always scrolled to the end of the text
  VOTEXTSTYLE_MARGIN = 0x1000000,
  VOTEXTSTYLE_LIGHTDISABLED = 0x2000000,
};

struct KOVTEXTCONTROL : CONTROLHEAD {
  HWND next;         // takes the focus on Tab
  const char* text;  // the control's own buffer with VOTEXTSTYLE_OWNBUFFER
  char* saved_text;
  const char* hint;
  int font;
  int max_length;
  int max_width;
  uint32_t colour;
  uint32_t border_colour;
  uint32_t fill_colour;
  uint32_t select_colour;
  uint32_t hilite_colour;  // of the text under the pointer
  CONTROLART background;
  int16_t background_frame;
  int (*filter)(int character);
  int16_t (*validator)(KOVTEXTCONTROL* text, int key);
  ControlCallback<KOVTEXTCONTROL> key_callback;
  ControlCallback<KOVTEXTCONTROL> notify;
  ControlCallback<KOVTEXTCONTROL> hover;
  int first_visible;  // rendering moves it so that the caret shows
  int caret;
};

// Data grids

enum : uint32_t {
  VOGRIDSTATE_INSIDE = 0x01,
  VOGRIDSTATE_VISIBLE = 0x02,
  VOGRIDSTATE_ENABLED = 0x04,
  VOGRIDSTATE_LEFTDOWN = 0x08,
  VOGRIDSTATE_RIGHTDOWN = 0x10,
  VOGRIDSTATE_DRAGGING = 0x20,
  VOGRIDSTATE_RENDERING = 0x40,

  VOGRIDSTYLE_SELECTROWS = 0x0001,
  VOGRIDSTYLE_AUTOHORIZONTALBAR = 0x0002,
  VOGRIDSTYLE_HIGHLIGHT = 0x0004,
  VOGRIDSTYLE_HOVERSELECTS = 0x0008,
  VOGRIDSTYLE_SILENT = 0x0010,
  VOGRIDSTYLE_OPAQUE = 0x0020,  // a surface of the display's depth, not of 32 bits
  VOGRIDSTYLE_AUTOVERTICALBAR = 0x0040,
  VOGRIDSTYLE_SHADED = 0x0080,
  VOGRIDSTYLE_DROPDOWNLIST = 0x0100,  // both kinds of list honour the row mask
  VOGRIDSTYLE_POPUPLIST = 0x0200,
  VOGRIDSTYLE_BANDS = 0x0400,
  VOGRIDSTYLE_STOCKPICTURE = 0x0800,
  VOGRIDSTYLE_SEPARATORS = 0x1000,  // also gives the margins
  VOGRIDSTYLE_MARGINS = 0x2000,
  VOGRIDSTYLE_SELECTIONINVIEW = 0x4000,
};

enum : int { VOALIGN_LEFT, VOALIGN_CENTRE, VOALIGN_RIGHT };

struct KOVDGRIDDATA;

struct VODGRIDCOLUMN : LINK4 {
  int id;
  int cell_alignment;
  int header_alignment;
  int width;
  int line_height;
  int margin;
  // These two and the highlight are pixel values in the format of the grid's surface.
  uint32_t cell_background;
  uint32_t header_background;  // also the separators
  uint32_t text_colour;
  uint32_t header_text_colour;
  uint32_t current_text_colour;
  uint32_t current_highlight;
  int hidden;
  int cell_font;
  int header_font;
  char title[100];
  const char* (*cell_callback)(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int row);  // or null
};

// The row, prerender and cell callbacks run in mid-render, with FELOCK held.
struct KOVDGRIDDATA : CONTROLHEAD {
  int redraw_count;
  HWND horizontal_bar;
  HWND vertical_bar;
  uintptr_t refresh_timer;
  uint32_t row_mask;  // a set bit greys that row
  LIST4 columns;      // its selected item is the column under the pointer
  int column_count;
  int visible_rows;
  int header_rows;
  int row_count;
  int current_row;
  int top_row;
  int first_column;  // counts the fixed columns and those that are not hidden
  int last_first_column;
  int line_height;
  int column_gap;
  int header_gap;
  int row_gap;
  int fixed_columns;
  int draw_x, draw_y;       // the cell that is being drawn
  int hit_column, hit_row;  // header rows count; -1 for none
  void (*row_callback)(KOVDGRIDDATA* grid, int visible_row);
  void (*prerender_callback)(KOVDGRIDDATA* grid, int top_row);
  LRESULT (*click_callback)(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int row, UINT message);
  int drag_start_x, drag_start_y;
  int drag_start_width;
  VODGRIDCOLUMN* dragged_column;
  char column_file[28];
};
