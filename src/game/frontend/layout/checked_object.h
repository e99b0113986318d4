// Private to the layout manager: the checks that every call on an object begins with.
#pragma once

#include <type_traits>

#include "game/frontend/layout/layout.h"
#include "platform/message_queue.h"
#include "vaun/core/diagnostics/error.h"

// An assertion that also says whether it held, since the player may choose to ignore it.
#define LAYMAN_CHECK(expression) LAYMAN_CHECK_AS(expression, #expression)
#define LAYMAN_CHECK_AS(condition, text) \
  ((condition) || (ASSERT_fail(__FILE__, __LINE__, text) ? ASSERT_break() : void(), false))

namespace layman {

// The object, or null after a failed assertion. `role` is what the assertion calls the index.
laymanobj* Object(lminst* layout, int index);
laymanobj* Object(lminst* layout, int index, LayoutObjectType type, const char* role = "objectid");

// The window of an object that may be null itself. The second asserts that there is one.
inline HWND Window(const laymanobj* object) { return object ? object->hwnd : nullptr; }
HWND CreatedWindow(const laymanobj* object, const char* role = "objectid");

// Where the layout's controls go.
HWND ParentOfControls(const lminst& layout);

template <typename Value>
intptr_t Parameter(Value value) {
  if constexpr (std::is_pointer_v<Value>)
    return reinterpret_cast<intptr_t>(value);
  else
    return static_cast<intptr_t>(value);
}

// The control's answer, or 0 when there is no control.
template <typename First = int, typename Second = int>
LRESULT Send(const laymanobj* object, UINT message, First wparam = {}, Second lparam = {}) {
  const HWND window = Window(object);
  return window ? SendMessageA(window, message, Parameter(wparam), Parameter(lparam)) : 0;
}

}  // namespace layman
