// The two notices that end a network game: the games no longer agree, or the connection is gone.
// Each shows one line and leads on with the toolbar's next button; over a match, it ends the match.

#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/skeleton.h"
#include "game/net/session.h"
#include "game/screens/net/net_entries.h"
#include "game/state/game_setup.h"
#include "game/state/screen_id.h"
#include "game/state/switches.h"
#include "layouts/mpdesync.h"
#include "layouts/mpdisconnect.h"

namespace {

constexpr int kText = layouts::mpdesync::kText;
static_assert(kText == static_cast<int>(layouts::mpdisconnect::kText));

// Over a match, the match ends and the front end gives way to it.
int AfterNotice(int outside_a_match) {
  if (!g_bInMatch) return outside_a_match;
  GAMESETUP.matchend = kMatchEndRequested;
  return kScreenResumeMatch;
}

Screen* g_shown;

void OnToolbar(int choice) {
  if (choice == kChoiceNext) g_shown->Leave(kChoiceNext, kWipeOutToBottom);
}

void Build(Screen& screen, const char* key) {
  g_shown = &screen;
  screen.Load();
  LAYMAN_CreateText(screen, kText, TEXT_Get(key));
  screen.AddToolbar(OnToolbar);
  TOOLBAR_Command(kToolbarHide, kToolbarButtonBits & ~kToolbarNextBit);
  screen.Show(kWipeInFromBottom, kLayoutScreen | kLayoutToolbar);
}

Screen g_desync({.name = "mpdesync",
                 .texts = "multiplr",
                 .on_shown = MP_ClearDisconnected,
                 .on_exit = [](int) { MP_ClearDisconnected(); },
                 .next_screen = [](int) { return AfterNotice(kScreenGameSetup); }});

int DisconnectedNext(int) {
  if (!g_bInMatch && (g_switches.connect || g_switches.host || g_switches.matchmaker))
    return kScreenQuit;
  return AfterNotice(NETSCREENS_ReturnScreen());
}

Screen g_disconnect({.name = "mpdisconnect", .texts = "multiplr", .next_screen = DisconnectedNext});

}  // namespace

void MPDESYNC_Show() {
  MP_SetDisconnected();
  Build(g_desync, "GLOBALTXT_LOSTSYNC1");
}

void MPDISCONNECT_Show() { Build(g_disconnect, "GLOBALTXT_CONNECTION_TERMINATED"); }
