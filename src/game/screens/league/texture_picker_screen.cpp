#include "game/screens/league/texture_picker.h"

#include <strings.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/skeleton.h"
#include "game/state/felock.h"
#include "game/state/messages.h"
#include "layouts/cpcustx.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/devices/path.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

namespace {

using namespace layouts::cpcustx;

constexpr char kFolder[] = "updateplrdata";
constexpr int kPanRange = 10;
constexpr int kZoomRange = 1000;
constexpr int kSliderUnits = 25;  // to a pixel
constexpr uint32_t kBackdrop = 0xFF080808;
constexpr int kSmallestDivisor = 8;
constexpr int kSmallestView = 8;

void CREATEP_Exit(int choice);
void CREATEP_EnterDone();

Screen g_screen({.name = "cpcustx",
                 .shape = ScreenShape::kOverlay,
                 .on_shown = CREATEP_EnterDone,
                 .on_exit = CREATEP_Exit});

struct Size {
  double width = 0, height = 0;
};

// From the entry to the exit.
struct TexturePicker {
  std::vector<std::string> files;  // the names, in the folder's order
  std::vector<const char*> names;  // of the list, into `files`
  int current = -1;
  std::string folder;  // with its separator
  SHAPEFILE* file = nullptr;
  const SHAPE* texture = nullptr;
  Size view, full, smallest;
  double x = 0, y = 0;  // of the view's corner in the texture
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  double centre_x = 0, centre_y = 0;
  bool centre_known = false;
  int zoom = kZoomRange;
  bool updating = true;
};
TexturePicker g_picker;

void ReleaseTexture() {
  const ScopedLock lock(FELOCK);
  g_picker.texture = nullptr;
  MEM_free(std::exchange(g_picker.file, nullptr));
}

// The view

void CREATEP_SetLimits() {
  g_picker.max_x = g_picker.full.width + g_picker.min_x - g_picker.view.width;
  g_picker.max_y = g_picker.full.height + g_picker.min_y - g_picker.view.height;
}

void CREATEP_ClampView() {
  const auto clamp = [](double& offset, double minimum, double maximum) {
    if (offset >= minimum && offset <= maximum) return;
    offset = offset < minimum ? minimum : maximum;
    g_picker.centre_known = false;
  };
  clamp(g_picker.x, g_picker.min_x, g_picker.max_x);
  clamp(g_picker.y, g_picker.min_y, g_picker.max_y);
}

void CREATEP_ResetView() {
  g_picker.view = g_picker.full;
  g_picker.x = g_picker.min_x;
  g_picker.y = g_picker.min_y;
  g_picker.zoom = kZoomRange;
  CREATEP_SetLimits();
  CREATEP_ClampView();
}

void CREATEP_SetZoom(int zoom) {
  if (zoom == kZoomRange) return CREATEP_ResetView();
  const double f = std::clamp(zoom * 0.001, 0.0, 1.0);
  const Size size = {f * g_picker.full.width + (1 - f) * g_picker.smallest.width,
                     f * g_picker.full.height + (1 - f) * g_picker.smallest.height};
  if (size.width == g_picker.view.width && size.height == g_picker.view.height) return;
  if (!g_picker.centre_known) {
    g_picker.centre_x = g_picker.x + g_picker.view.width / 2;
    g_picker.centre_y = g_picker.y + g_picker.view.height / 2;
    g_picker.centre_known = true;
  }
  g_picker.view = size;
  g_picker.x = g_picker.centre_x - size.width / 2;
  g_picker.y = g_picker.centre_y - size.height / 2;
  g_picker.zoom = zoom;
  CREATEP_SetLimits();
  CREATEP_ClampView();
}

// The texture under the view, stretched over the picture.
void CREATEP_Draw() {
  WINDOW* target = LAYMAN_GetWindow(g_screen, kPicture);
  if (!target) return;
  const int width = std::max(1, static_cast<int>(g_picker.view.width));
  const int height = std::max(1, static_cast<int>(g_picker.view.height));
  {
    const ScopedLock lock(FELOCK);
    SHAPE* work = SHAPE_create(width, height, 32, MEM_defaultflags);
    WINDOW* window = work ? WINDOW_fromshape(work, MEM_defaultflags) : nullptr;
    if (!window) {
      MEM_free(work);
      return;
    }
    DRAWSTATE before;
    GRAPH_savestate(&before);
    WINDOW_set(window);
    WINDOW_clear(kBackdrop);
    if (g_picker.texture)
      SHAPE_draw(g_picker.texture, -static_cast<int>(g_picker.x), -static_cast<int>(g_picker.y));
    WINDOW_destroy(window);
    WINDOW_set(target);
    SHAPE_drawscaledclut(work, 0, 0, target->width, target->height);
    WINDOW_release();
    GRAPH_restorestate(&before);
    MEM_free(work);
  }
  if (const HWND art = static_cast<lminst*>(g_screen)->objects[kPicture].hwnd)
    PostMessageA(art, kMsgSetDirty, 1, 0);
}

void CREATEP_Update();

void CREATEP_SyncSliders() {
  g_picker.updating = true;
  const auto range = [](int slider, double minimum, double maximum) {
    int low, high;
    LAYMAN_GetSliderRange(g_screen, slider, &low, &high);
    const int wanted_low = static_cast<int>(minimum * kSliderUnits);
    const int wanted_high = static_cast<int>(maximum * kSliderUnits);
    if (low != wanted_low || high != wanted_high)
      LAYMAN_SetSliderRange(g_screen, slider, wanted_low, wanted_high);
  };
  range(kHorizontalPan, g_picker.min_x, g_picker.max_x);
  range(kVerticalPan, g_picker.min_y, g_picker.max_y);
  LAYMAN_SetSliderPos(g_screen, kHorizontalPan, static_cast<int>(g_picker.x * kSliderUnits), false);
  LAYMAN_SetSliderPos(g_screen, kVerticalPan, static_cast<int>(g_picker.y * kSliderUnits), false);
  LAYMAN_SetSliderPos(g_screen, kZoom, g_picker.zoom, false);
  g_picker.updating = false;
  CREATEP_Update();
}

void CREATEP_Update() {
  g_picker.x = LAYMAN_GetSliderPos(g_screen, kHorizontalPan) * (1.0 / kSliderUnits);
  g_picker.y = LAYMAN_GetSliderPos(g_screen, kVerticalPan) * (1.0 / kSliderUnits);
  const int zoom = LAYMAN_GetSliderPos(g_screen, kZoom);
  if (zoom != g_picker.zoom) {
    CREATEP_SetZoom(zoom);
    return CREATEP_SyncSliders();
  }
  CREATEP_Draw();
}

void CREATEP_OnSliderMSG(KOVSLIDERDATA* slider, int) {
  if (g_picker.updating) return;
  if (slider->id == kHorizontalPan || slider->id == kVerticalPan) g_picker.centre_known = false;
  CREATEP_Update();
}

// The files

// The whole picture at first; zoomed in, an eighth of it.
void CREATEP_LoadFile(int index) {
  ReleaseTexture();
  g_picker.current = index;
  if (index >= 0 && index < std::ssize(g_picker.files)) {
    const std::string path = g_picker.folder + g_picker.files[index];
    SHAPEFILE* file = SHAPE_load(path.c_str(), MEM_defaultflags);
    const ScopedLock lock(FELOCK);
    g_picker.file = file;
    g_picker.texture = file && SHAPE_count(file) > 0 ? SHAPE_entry(file, 0) : nullptr;
  }
  const SHAPE* texture = g_picker.texture;
  g_picker.full = texture ? Size{double(texture->width), double(texture->height)} : Size{1, 1};
  g_picker.smallest = {std::max<double>(kSmallestView, g_picker.full.width / kSmallestDivisor),
                       std::max<double>(kSmallestView, g_picker.full.height / kSmallestDivisor)};
  g_picker.smallest.width = std::min(g_picker.smallest.width, g_picker.full.width);
  g_picker.smallest.height = std::min(g_picker.smallest.height, g_picker.full.height);
  g_picker.centre_known = false;
  CREATEP_ResetView();
  LAYMAN_SetText(g_screen, kFile, index >= 0 ? g_picker.files[index].c_str() : "");
  CREATEP_SyncSliders();
}

const char* CREATEP_CurrentFileName() {
  return g_picker.current >= 0 ? g_picker.files[g_picker.current].c_str() : nullptr;
}

// One pass over the folder, by its full path: the working folder stays as it is.
void CREATEP_ScanFiles() {
  g_picker.files.clear();
  g_picker.names.clear();
  char folder[kPathSize];
  VPATH_Resolve(folder, kFolder);
  g_picker.folder = folder;
  if (!g_picker.folder.empty() && g_picker.folder.back() != '\\' && g_picker.folder.back() != '/')
    g_picker.folder += '\\';
  FILEFIND find;
  const std::string pattern = g_picker.folder + "*.fsh";
  for (bool found = folder[0] && FILE_findfirst(pattern.c_str(), &find); found;
       found = FILE_findnext(&find))
    g_picker.files.emplace_back(find.name);
  if (folder[0]) FILE_findclose(&find);
  for (const std::string& name : g_picker.files) g_picker.names.push_back(name.c_str());
  g_screen.SetEnabled({kFile}, !g_picker.files.empty());
}

void CREATEP_SelectFileByName(const std::string& name) {
  int chosen = -1;
  for (int index = 0; !name.empty() && index < std::ssize(g_picker.files); ++index) {
    if (strncasecmp(g_picker.files[index].c_str(), name.c_str(), name.size()) == 0) {
      chosen = index;
      break;
    }
  }
  CREATEP_LoadFile(chosen);
}

// From no file, the arrows go to the first or the last.
void StepFile(int direction) {
  const int count = static_cast<int>(g_picker.files.size());
  if (count == 0) return;
  const int current = g_picker.current;
  if (current < 0) return CREATEP_LoadFile(direction > 0 ? 0 : count - 1);
  CREATEP_LoadFile((current + direction + count) % count);
}

void CREATEP_NextFile() { StepFile(1); }
void CREATEP_PrevFile() { StepFile(-1); }

void CREATEP_FileDropDownPick(int, int row) { CREATEP_LoadFile(row); }

void CREATEP_FileDropDown() {
  if (g_picker.names.empty()) return;
  LAYMAN_DropDown({.layout = g_screen,
                   .object = kFileList,
                   .count = static_cast<int>(g_picker.names.size()),
                   .entries = g_picker.names.data(),
                   .selection = std::max(g_picker.current, 0),
                   .on_select = CREATEP_FileDropDownPick,
                   .flags = VOLISTSTYLE_TEXTS});
}

void CREATEP_OnFileButtonMSG(KOVMLTIBUTDATA*, int code) {
  if (code == kMsgLeftClicked) return CREATEP_PrevFile();
  if (code == kMsgRightClicked) return CREATEP_NextFile();
  if (code == kMsgMiddleClicked) CREATEP_FileDropDown();
}

// Leaving

void CREATEP_OnButtonMSG(int) { g_screen.Leave(kChoiceNext, kWipeOutZoom); }

void CREATEP_EnterDone() {
  const char* current = CREATEP_CurrentFileName();
  const std::string name = current ? current : "";
  CREATEP_ScanFiles();
  CREATEP_SelectFileByName(name);
}

void CREATEP_Exit(int) {
  ReleaseTexture();
  g_picker = {};
}

}  // namespace

int CREATEP_FileCount() { return static_cast<int>(g_picker.files.size()); }

int CREATEP_CurrentFile() { return g_picker.current; }

void CREATEP_Enter() {
  if (g_screen.IsBuilt()) return;
  g_picker = {};
  g_screen.Load();
  g_screen.CreateTexts({kTitle, kZoomLabel});
  for (const int pan : {kHorizontalPan, kVerticalPan})
    LAYMAN_CreateSlider(g_screen, pan, 0, kPanRange, 1, 1, nullptr, nullptr, CREATEP_OnSliderMSG);
  LAYMAN_CreateSliderEx(g_screen, kZoom, 0, kZoomRange, 100, 10, nullptr, nullptr,
                        CREATEP_OnSliderMSG, nullptr);
  static_cast<lminst*>(g_screen)->objects[kPicture].style |= 0x20;
  LAYMAN_CreateGenericArt(g_screen, kPicture, 0, nullptr);
  g_screen.CreateButtons({kDoneButton}, Clicked<CREATEP_OnButtonMSG>);
  LAYMAN_CreateMultiButton(g_screen, kFile, "", nullptr, CREATEP_OnFileButtonMSG);
  g_screen.Show();
}
