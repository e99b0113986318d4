#include "game/net/lockstep.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/frame.h"
#include "game/frontend/screen_switch.h"
#include "game/input/controller_queues.h"
#include "game/match/loop/loop_calls.h"
#include "game/match/loop/match_loop.h"
#include "game/net/packets.h"
#include "game/net/session.h"
#include "game/render/frame/game_frame.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/screen_id.h"
#include "platform/keyboard.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/threads/event.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/timer.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/net/connection/connection.h"

namespace {

constexpr int kBarrierPollMs = 10;
constexpr int kSyncPollTicks = 6;
constexpr int kWaitCaption = 47;
constexpr int kWaitLines = 5;
constexpr int kWaitLineLength = 79;
constexpr int kWaitBoxMargin = 6;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr uint32_t kWaitBoxColour = 0xFF080808;
constexpr uint32_t kWaitFrameColour = 0xFFFFFFFF;

std::atomic<int32_t> barrier_count;
std::atomic<int32_t> barrier_seed;
std::atomic<bool> waiting;
// From the barrier until the other machine's arrival there, its input is of the play before it.
std::atomic<bool> stale_input;
std::atomic<int32_t> desync_frame;
std::atomic<int32_t> history_frame;
std::atomic<uint32_t> history_value;
std::atomic<bool> history_replied;
std::atomic<int32_t> history_frame_asked;
std::atomic<HANDLE> sync_event;
std::atomic<HANDLE> history_event;
std::atomic<HANDLE> history_frame_event;
// A report that the matches went apart belongs to the match it was sent in: it is taken only
// while this machine plays one.
std::atomic<bool> playing;
// The match began as a network game, and is watched as one to its end, whatever its options say
// meanwhile. The game thread's.
bool network_match;
// A match that gets no input for longer than the link's time-out has lost the other machine,
// whose link may live on. Counted from the barrier, where both machines meet; the game thread's.
bool watching;
uint32_t watched_frames;
uint32_t watched_since;

char wait_lines[kWaitLines][kWaitLineLength + 1];

bool Lost() { return MP_IsDisconnected() || !MP_IsActive(); }

void Set(const std::atomic<HANDLE>& event) {
  if (const HANDLE handle = event) EVENT_set(handle);
}

bool SendFrame(MPPACKETTYPE type, int32_t frame, bool wait) {
  const MPPKT_WORD packet = {type, {}, frame};
  return wait ? MPPKT_SendWait(&packet, sizeof packet) : MPPKT_Send(&packet, sizeof packet);
}

// Over a match a screen of the front end runs; one that the game does not have ends the match.
void RunPopUp(int screen) {
  SCREEN_Set(kScreenResumeMatch);
  if (SCREEN_GetEntry(screen))
    GAME_RunFrontEndScreen(screen);
  else
    GAMESETUP.matchend = kMatchEndRequested;
}

// Takes one arrival of the other machine, if there is one.
bool TakeArrival() {
  int32_t count = barrier_count;
  while (count > 0)
    if (barrier_count.compare_exchange_weak(count, count - 1)) return true;
  return false;
}

// The notice over the front end: a dark box with a frame in the middle of the screen, its lines
// each centred in it.
void DrawWaitBox(int count) {
  const ScopedLock lock(FELOCK);
  FONT_Select(kFontRegular);
  int width = 0, line_height = 0;
  for (int i = 0; i < count; ++i) {
    int line_width = 0, height = 0;
    FONT_MeasureText(wait_lines[i], nullptr, nullptr, &line_width, &height);
    width = std::max(width, line_width);
    line_height = std::max(line_height, height);
  }
  width += kWaitBoxMargin * 2;
  const int height = count * line_height + kWaitBoxMargin * 2;
  const int left = kScreenWidth / 2 - width / 2, top = kScreenHeight / 2 - height / 2;
  WINDOW_fillrect(left, top, width, height, kWaitBoxColour);
  GRAPH_framerect(left, top, left + width - 1, top + height - 1, kWaitFrameColour);
  for (int i = 0; i < count; ++i) {
    int line_width = 0;
    FONT_MeasureText(wait_lines[i], nullptr, nullptr, &line_width, nullptr);
    FONT_PrintAt(left + (width - line_width) / 2, top + kWaitBoxMargin + i * line_height,
                 wait_lines[i]);
  }
}

// Whether the match has taken no frame for longer than the link's time-out since the barrier.
bool Stalled() {
  if (!watching) return false;
  const uint32_t frames = ControllerInput_FramesTaken(), now = TIMER_ticks();
  if (frames != watched_frames) {
    watched_frames = frames;
    watched_since = now;
    return false;
  }
  return now - watched_since > static_cast<uint32_t>(CONNpackettimeout.load());
}

// As long as a machine may take to load a match, in ticks: the link's time-out while it loads.
constexpr int kLoadingLimit = 5400;

// The other machine has not come to the barrier within the link's time-out, or the player left
// the wait with Escape, pressed after the wait began.
class BarrierWatch {
 public:
  BarrierWatch() : since_(TIMER_ticks()), escape_was_up_(!EscapeDown()) {}

  bool GivesUp() {
    if (!EscapeDown())
      escape_was_up_ = true;
    else if (escape_was_up_)
      return true;
    return TIMER_ticks() - since_ > Limit();
  }

  // The match's first barrier waits for the other machine's loading too, which a loaded machine
  // may take much longer over than the link's time-out; the rest wait no longer than the link.
  static uint32_t Limit() {
    const int link = CONNpackettimeout.load();
    return static_cast<uint32_t>(MATCHGLOBALS.tick == 0 ? std::max(link, kLoadingLimit) : link);
  }

 private:
  static bool EscapeDown() { return GetKeyState(VK_ESCAPE) < 0; }

  uint32_t since_;
  bool escape_was_up_;
};

}  // namespace

void MP_OnBarrier(int32_t seed) {
  if (!MP_IsHost()) barrier_seed = seed;
  ++barrier_count;
  stale_input = false;
}

bool MP_InputIsStale() { return stale_input; }

bool MPPKT_IsWaiting() { return waiting; }

void MPPKT_WaitForRemote() {
  if (!MP_IsActive() || !ControllerInput_IsInSync() || MP_IsDisconnected()) return;
  waiting = true;
  ControllerInput_SetEnabled(false);
  // The other machine's input that is still on its way is for ticks that it has thrown away as
  // well: its packets come in order, so all of it is here once its arrival is.
  stale_input = true;
  ControllerInput_Flush();
  if (barrier_count > 0) stale_input = false;
  MPPKT_ShowWaitMessage(1, TEXT_Get("GLOBALTXT_WAITING_FOR_REMOTE"));
  const MPPKT_WORD arrived = {MPPACKETTYPE_BARRIER, {}, static_cast<int32_t>(GAMESETUP.seed)};
  MPPKT_SendWait(&arrived, sizeof arrived);
  BarrierWatch watch;
  while (!TakeArrival() && !MP_IsDisconnected() && MP_IsActive()) {
    // A machine that never comes is lost, as one whose input stops in play.
    if (watch.GivesUp()) {
      MP_SetDisconnected();
      break;
    }
    THREAD_sleep(kBarrierPollMs);
  }
  MPPKT_HideWaitMessage();
  MP_ClearCounter();
  if (MP_IsClient()) GAMESETUP.seed = static_cast<uint32_t>(barrier_seed.load());
  watching = true;
  watched_frames = ControllerInput_FramesTaken();
  watched_since = TIMER_ticks();
  waiting = false;
}

void MP_SyncTick() {
  const int32_t frame = static_cast<int32_t>(MATCHGLOBALS.tick);
  if (!MP_IsActive() || frame % kCheckInterval != 0 || frame <= kCheckInterval) return;
  int32_t checked;
  uint32_t value;
  if (ControllerInput_HistoryEntry(frame - kCheckLag, &checked, &value))
    ControllerInput_ScheduleCheck(checked, value);
}

int MP_SendSync() {
  if (desync_frame == 0) return 0;
  ControllerInput_SetEnabled(false);
  // The other machine's input is of no use any more, since the match ends here: it is taken and
  // thrown away, so that its sync, which comes in order behind it, does not wait for room in a
  // queue that nothing empties.
  stale_input = true;
  ControllerInput_Flush();
  SendFrame(MPPACKETTYPE_SYNC, desync_frame, true);
  // The other machine meets us here, unless it is gone. Once it has met us the notice is shown,
  // even when it has left since: it may have gone on through its own notice before this machine
  // got here.
  bool met = false;
  while (!met && !Lost()) {
    const HANDLE event = sync_event;
    if (!event) break;
    met = EVENT_waitticks(event, kSyncPollTicks);
  }
  if (const HANDLE event = sync_event; !met && event) met = EVENT_waitticks(event, 0);
  if (met) RunPopUp(kScreenLostSync);
  desync_frame = 0;
  history_frame = 0;
  ControllerInput_Flush();
  return 0;
}

void MP_MatchStart() {
  network_match = GAMESETUP.mode == kModeMultiplayer;
  desync_frame = 0;
  history_frame = 0;
  if (const HANDLE event = sync_event) EVENT_waitticks(event, 0);
  watching = false;
  playing = true;
}

void MP_MatchStop() {
  network_match = false;
  playing = false;
  watching = false;
}

void MP_MatchPass() {
  if (!network_match) return;
  if (desync_frame == 0 && MP_IsActive() && Stalled()) MP_SetDisconnected();
  if (MP_IsDisconnected()) {
    MP_ClearDisconnected();
    MP_Shutdown();
    RunPopUp(kScreenDisconnected);
  } else if (desync_frame != 0) {
    MP_SendSync();
  }
}

void MP_MatchTick() {
  if (desync_frame == 0) MP_SyncTick();
}

void MP_SetDesyncFrame(int32_t frame) { desync_frame = frame; }
int32_t MP_DesyncFrame() { return desync_frame; }
void MP_SignalSync() { Set(sync_event); }

bool MP_OnSync(int32_t frame) {
  if (!playing) return false;
  MP_SetDesyncFrame(frame);
  MP_SignalSync();
  return true;
}

void MP_SyncInit() {
  MP_SyncShutdown();
  sync_event = EVENT_create();
  history_event = EVENT_create();
  history_frame_event = EVENT_create();
}

void MP_SyncShutdown() {
  for (std::atomic<HANDLE>* event : {&sync_event, &history_event, &history_frame_event})
    if (const HANDLE handle = event->exchange(nullptr)) EVENT_destroy(handle);
  desync_frame = 0;
  history_frame = 0;
  history_replied = false;
  barrier_count = 0;
  waiting = false;
  stale_input = false;
  playing = false;
  watching = false;
}

bool MPPKT_SendSyncFrame(int32_t frame) { return SendFrame(MPPACKETTYPE_SYNC, frame, true); }

bool MPPKT_RequestHistory(int32_t frame) {
  return SendFrame(MPPACKETTYPE_HISTORYREQUEST, frame, false);
}

bool MPPKT_SendHistory(int32_t frame) {
  MPPKT_HISTORYREPLY reply = {};
  reply.type = MPPACKETTYPE_HISTORYREPLY;
  if (!ControllerInput_HistoryEntry(frame, &reply.frame, &reply.value)) reply.frame = frame;
  return MPPKT_Send(&reply, sizeof reply);
}

void MP_OnHistoryReply(int32_t frame, uint32_t value) {
  history_frame = frame;
  history_value = value;
  history_replied = true;
  if (MP_IsHost()) Set(history_event);
}

void MP_OnHistoryFrame(int32_t frame) {
  if (MP_IsHost()) return;
  history_frame_asked = frame;
  Set(history_frame_event);
}

bool MP_HistoryReply(int32_t* frame, uint32_t* value) {
  if (!history_replied) return false;
  *frame = history_frame;
  *value = history_value;
  return true;
}

void MPPKT_ShowWaitMessage(int count, const char* line1, const char* line2, const char* line3,
                           const char* line4, const char* line5) {
  const char* lines[kWaitLines] = {line1, line2, line3, line4, line5};
  count = std::clamp(count, 0, kWaitLines);
  for (int i = 0; i < kWaitLines; ++i) {
    char* line = wait_lines[i];
    std::memset(line, 0, kWaitLineLength + 1);
    if (i >= count || !lines[i]) continue;
    std::strncpy(line, lines[i], kWaitLineLength);
    for (char* c = line; *c; ++c)
      *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  const MatchLoopCalls& calls = GAME_LoopCalls();
  if (g_bInMatch && calls.overlay_value) {
    calls.overlay_value(kWaitCaption, 1, wait_lines[0]);
    Draw_GameFrame();
    Draw_GameFrame();
  } else if (!g_bInMatch && FE_IsActive()) {
    DrawWaitBox(count);
  }
}

void MPPKT_HideWaitMessage() {
  const MatchLoopCalls& calls = GAME_LoopCalls();
  if (!g_bInMatch || !calls.overlay_value) return;
  calls.overlay_value(kWaitCaption, 0, "");
  Draw_GameFrame();
}
