#include "game/screens/screen_table.h"

#include "game/frontend/background.h"
#include "game/shell/dispatcher.h"

namespace {

struct Row {
  SCREENID id;
  ScreenEntry enter;
};

constexpr Row kScreens[] = {
    {kScreenShowcase, FEBG_ShowcaseEnter},
};

}  // namespace

void SCREEN_FillTable() {
  for (const Row& row : kScreens) SCREEN_SetEntry(row.id, row.enter);
}
