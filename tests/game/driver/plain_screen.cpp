#include "game/driver/plain_screen.h"

#include "game/frontend/layout/create.h"
#include "game/frontend/layout/layout.h"
#include "game/frontend/screen_switch.h"
#include "game/frontend/transition.h"
#include "platform/window_messages.h"
#include "support/scratch_drive.h"

namespace plain {
namespace {

constexpr char kLayout[] =
    "[item0]\nnumber_items=1\nxpos=0\nypos=0\nwidth=640\nheight=440\nstyle=1\n"
    "[item1]\nkovtype=2\nxpos=240\nypos=220\nwidth=160\nheight=32\nstyle=8\nIDENT=A\n"
    "text=GLOBALTXT_LOADING\nfont=FONT_LABEL\n";

lminst* g_layout;

}  // namespace

void WriteLayout() { WriteScratchFile("demo/layouts/plain.lay", kLayout); }

void Enter() {
  ++entries;
  g_layout = LAYMAN_Load("plain.lay", kLayoutScreen);
  LAYMAN_CreateButton(g_layout, kButton, nullptr, nullptr, [](KOVBUTTONDATA*, int code) {
    if (code != BM_CLICK) return;
    LAYMAN_DisableLayout(g_layout);
    FE_StartTransitionOut(Leave, target, kWipeOutToLeft, kLayoutScreen);
  });
  LAYMAN_DisableLayout(g_layout);
  FE_StartTransitionIn([](intptr_t) { LAYMAN_EnableLayout(g_layout); }, 0, kWipeInFromRight,
                       kLayoutScreen);
}

void Leave(intptr_t screen) {
  LAYMAN_Free(g_layout);
  SCREEN_Set(static_cast<int>(screen));
}

lminst* Layout() { return g_layout; }

}  // namespace plain
