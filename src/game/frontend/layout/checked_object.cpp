#include "game/frontend/layout/checked_object.h"

#include <cstdio>
#include <utility>

namespace layman {
namespace {

constexpr const char* kTypeNames[] = {"BANNER",      "TEXT",       "BUTTON",   "MULTIBUTTON",
                                      "SLIDER",      "LOGO",       "PORTRAIT", "DATAGRID",
                                      "LINE",        "GENERICART", "GENERIC",  "PLACE",
                                      "PROGRESSBAR", "CHECKBOX",   "MOVIE"};
static_assert(std::size(kTypeNames) == LAYMANOBJ_INVALID);

void FailOn(const char* role, const char* claim, const char* ending = "") {
  char expression[128];
  std::snprintf(expression, sizeof expression, "lminst->objects[%s].%s%s", role, claim, ending);
  if (ASSERT_fail(__FILE__, __LINE__, expression)) ASSERT_break();
}

}  // namespace

laymanobj* Object(lminst* layout, int index) {
  if (!LAYMAN_CHECK_AS(layout, "lminst")) return nullptr;
  if (!LAYMAN_CHECK(index >= 0 && std::cmp_less(index, layout->objects.size()))) return nullptr;
  return &layout->objects[index];
}

laymanobj* Object(lminst* layout, int index, LayoutObjectType type, const char* role) {
  laymanobj* object = Object(layout, index);
  if (!object || object->type == type) return object;
  FailOn(role, "type == LAYMANOBJ_", kTypeNames[type]);
  return nullptr;
}

HWND CreatedWindow(const laymanobj* object, const char* role) {
  if (object && !object->hwnd) FailOn(role, "hwnd");
  return Window(object);
}

HWND ParentOfControls(const lminst& layout) {
  return layout.frame ? layout.frame : LAYMAN_GetParentFrame();
}

}  // namespace layman
