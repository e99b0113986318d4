#include "game/frontend/screen/selector.h"

#include "game/base/text_table.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/state/messages.h"

namespace {

// The one whose list is open. Window thread.
Selector g_open;
lminst* g_openLayout;

bool MayChoose(const Selector& selector, int value) {
  return value >= 0 && value < std::ssize(selector.names) &&
         (value >= 32 || !(selector.disabled >> value & 1));
}

void Choose(Selector selector, lminst* layout, int value) {
  if (!MayChoose(selector, value)) return;
  selector.value = value;
  selector.Show(layout);
  selector.choose(value);
}

void OpenList(const Selector& selector, lminst* layout) {
  g_open = selector;
  g_openLayout = layout;
  LAYMAN_DropDown({.layout = layout,
                   .object = selector.anchor,
                   .count = static_cast<int>(selector.names.size()),
                   .entries = selector.names.data(),
                   .selection = selector.value,
                   .row_mask = selector.disabled,
                   .on_select = [](int, int row) { Choose(g_open, g_openLayout, row); },
                   .flags = selector.list_flags});
}

}  // namespace

const char* Selector::Name() const {
  if (value < 0 || value >= std::ssize(names)) return "";
  return list_flags & VOLISTSTYLE_TEXTS ? names[value] : TEXT_Get(names[value]);
}

int Selector::Step(int direction) const {
  const int count = static_cast<int>(names.size());
  for (int distance = 1; distance <= count; ++distance) {
    const int candidate = (value + count + distance * direction) % count;
    if (MayChoose(*this, candidate)) return candidate;
  }
  return value;
}

void Selector::Create(lminst* layout, MultiButtonCallback notify) const {
  LAYMAN_CreateMultiButton(layout, object, Name(), nullptr, notify);
}

void Selector::Show(lminst* layout) const { LAYMAN_SetText(layout, object, Name()); }

void Selector::Handle(lminst* layout, int code) const {
  switch (code) {
    case kMsgLeftClicked: return Choose(*this, layout, Step(-1));
    case kMsgRightClicked: return Choose(*this, layout, Step(1));
    case kMsgMiddleClicked: return OpenList(*this, layout);
  }
}

bool SELECTOR_Handle(lminst* layout, int object, int code,
                     std::initializer_list<Selector> selectors) {
  for (const Selector& selector : selectors) {
    if (selector.object != object) continue;
    selector.Handle(layout, code);
    return true;
  }
  return false;
}
