#include "game/net/window_messages.h"

#include <algorithm>
#include <cstring>

#include "game/animation/replay/replay.h"
#include "game/base/network_game.h"
#include "game/match/simulation.h"
#include "game/net/packets.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "platform/message_queue.h"
#include "vaun/core/memory/memory.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"

namespace {

// Any kind but 0 is the running match's: the substitution screen sends the code of its choice.
bool IsMatchLineup(int kind) { return kind != 0; }

int16_t* PreMatchLineup(int side) {
  return side == 0 ? MATCHSETUP.home_lineup : MATCHSETUP.away_lineup;
}

bool OnLineupData(DISPLAY*, HWND, UINT, WPARAM, LPARAM lparam, LRESULT*) {
  const MemPtr<LINEUPDATA> record(reinterpret_cast<LINEUPDATA*>(lparam));
  if (!record || (record->side != 0 && record->side != 1)) return true;
  const int side = record->side;
  if (IsMatchLineup(record->kind)) {
    TEAMRECS[side].lineup = record->lineup;
  } else {
    std::memcpy(PreMatchLineup(side), record->lineup.index, sizeof record->lineup.index);
  }
  if (g_bInMatch) {
    const ScopedLock lock(FELOCK);
    MATCH_RebuildLineups();
    REPLAY_RecordFrame();
  }
  PostMessageA(GRAPH_gethwnd(), kMsgLineupChanged, static_cast<WPARAM>(side),
               static_cast<LPARAM>(record->kind));
  return true;
}

int SideOf(WPARAM side) { return side == 0 ? 0 : 1; }

bool OnStrategy(DISPLAY*, HWND, UINT, WPARAM, LPARAM lparam, LRESULT*) {
  const auto* record = reinterpret_cast<const MPSTRATEGY*>(lparam);
  if (!record) return true;
  const int side = record->side == 0 ? 0 : 1;
  TEAMSTRATEGY& strategy = TEAMRECS[side].strategy;
  strategy.autosubs = record->autosubs;
  strategy.subnotify = record->subnotify;
  strategy.playnotify = record->playnotify;
  strategy.crashboards = record->crashboards;
  strategy.boxout = record->boxout;
  strategy.offset = record->offset;
  strategy.defset = record->defset;
  PostMessageA(GRAPH_gethwnd(), kMsgStrategyChanged, static_cast<WPARAM>(side), 0);
  return true;
}

bool OnTimeout(DISPLAY*, HWND, UINT, WPARAM wparam, LPARAM, LRESULT*) {
  const int side = SideOf(wparam);
  if (!g_bInMatch || !MATCH_TimeoutMayBeCalled(side)) return true;
  TEAMREC& team = TEAMRECS[side];
  {
    const ScopedLock lock(FELOCK);
    --team.timeouts;
    MATCH_TimeoutStoppage(side == 0 ? 0 : 5);
  }
  PostMessageA(GRAPH_gethwnd(), kMsgTimeoutCalled, static_cast<WPARAM>(side),
               static_cast<LPARAM>(team.timeouts));
  return true;
}

// The opponent at a line-up place of the other side, who is defended so.
ACTOR* Opponent(int side, int place) { return ACTOR_Object((1 - side) * 5 + place); }

bool OnMatchup(DISPLAY*, HWND, UINT, WPARAM, LPARAM lparam, LRESULT*) {
  const auto* record = reinterpret_cast<const MPMATCHUP*>(lparam);
  if (!record) return true;
  const int side = record->side == 0 ? 0 : 1;
  for (int place = 0; place < 5; ++place) {
    if (ACTOR* actor = ACTOR_Object(side * 5 + place)) {
      const int16_t guarded = record->guardindex[place];
      // Only a man of the other side can be guarded.
      if (guarded >= (1 - side) * 5 && guarded < (2 - side) * 5) actor->guardindex = guarded;
    }
    if (ACTOR* opponent = Opponent(side, place))
      opponent->matchup = static_cast<int16_t>(record->doubleteam[place] % kDoubleTeamChoices |
                                               (record->pressure[place] % kPressures) << 8);
  }
  PostMessageA(GRAPH_gethwnd(), kMsgMatchupChanged, static_cast<WPARAM>(side), 0);
  return true;
}

struct Handler {
  UINT message;
  WINMSGHANDLER handle;
};
constexpr Handler kHandlers[] = {
    {kMsgSetLineup, OnLineupData}, {kMsgSetStrategy, OnStrategy},      {kMsgCallTimeout, OnTimeout},
    {kMsgSetMatchup, OnMatchup},   {kMsgRulesReceived, MPPKT_OnRules},
};

// In a network game the host applies a change at once and sends it; the other machine only sends
// it, and applies the host's echo.
bool AppliesHere() { return !MP_IsActive() || MP_IsHost(); }

}  // namespace

void MP_PostStrategy(const MPSTRATEGY& record) {
  if (AppliesHere())
    SendMessageA(GRAPH_gethwnd(), kMsgSetStrategy, 0, reinterpret_cast<LPARAM>(&record));
  if (MP_IsActive()) MPPKT_SendStrategy(record);
}

void MP_CallTimeout(int side) {
  side = side == 0 ? 0 : 1;
  if (AppliesHere()) SendMessageA(GRAPH_gethwnd(), kMsgCallTimeout, static_cast<WPARAM>(side), 0);
  if (MP_IsActive())
    MPPKT_SendByte(side == 0 ? MPPACKETTYPE_TIMEOUTHOME : MPPACKETTYPE_TIMEOUTAWAY);
}

void MP_SendPlayerSetup(const MPMATCHUP& record) {
  if (AppliesHere())
    SendMessageA(GRAPH_gethwnd(), kMsgSetMatchup, 0, reinterpret_cast<LPARAM>(&record));
  if (MP_IsActive()) MPPKT_SendMatchup(record);
}

MPMATCHUP MP_GetMatchup(int side) {
  MPMATCHUP record{};
  record.side = static_cast<uint8_t>(side);
  for (int place = 0; place < 5; ++place) {
    if (const ACTOR* actor = ACTOR_Object(side * 5 + place))
      record.guardindex[place] = actor->guardindex;
    if (const ACTOR* opponent = Opponent(side, place)) {
      record.doubleteam[place] = static_cast<uint8_t>(opponent->matchup & 0xFF);
      record.pressure[place] = static_cast<uint8_t>(opponent->matchup >> 8 & 0xFF);
    }
  }
  return record;
}

void MP_GetLineup(int side, LINEUPDATA* record) {
  if (side != 0 && side != 1) return;
  record->side = side;
  if (g_bInMatch) {
    record->kind = 1;
    record->lineup = TEAMRECS[side].lineup;
  } else {
    record->kind = 0;
    std::memcpy(record->lineup.index, PreMatchLineup(side), sizeof record->lineup.index);
  }
}

void MP_PostLineupData(const LINEUPDATA& record) {
  if (MP_IsActive()) MPPKT_SendLineup(record);
  if (!AppliesHere()) return;
  auto* copy =
      static_cast<LINEUPDATA*>(MEM_alloc("LINEUPDATA", sizeof(LINEUPDATA), MEM_defaultflags));
  if (!copy) return;
  *copy = record;
  PostMessageA(GRAPH_gethwnd(), kMsgSetLineup, static_cast<WPARAM>(record.kind),
               reinterpret_cast<LPARAM>(copy));
}

void MP_InstallHandlers() {
  for (const Handler& handler : kHandlers) WINMSG_sethandler(handler.message, handler.handle);
}

void MP_RemoveHandlers() {
  for (const Handler& handler : kHandlers) WINMSG_sethandler(handler.message, nullptr);
}
