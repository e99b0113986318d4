#include "game/audio/commentary/play_by_play.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <utility>

#include "game/audio/commentary/colour.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/audio/speech/phrase_queue.h"
#include "game/audio/speech/speech_banks.h"
#include "game/league/engine.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "game/state/replay.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "sound/sound.h"
#include "sound/speech.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"

namespace {

PlayByPlay g_pbp;

constexpr int kMostPending = 14;
constexpr int kRimX = 334;
constexpr int kFoulSilence = 1080;  // ticks after a foul line without a shot's result
constexpr int kNameRepeat = 960;    // ticks before a name is said again
constexpr int kMinute = 3600;
constexpr int kHomeSide = 0;
constexpr int kAwaySide = 5;
constexpr int kFreeThrowKind = 6;

// By clock phase + 4 x margin class + 12 x period class.
constexpr uint8_t kPriorityTable[48] = {
    50,  50,  50,  50,  50,  50,  50,  50, 50, 50, 50, 50,  //
    150, 100, 50,  50,  100, 50,  50,  50, 50, 50, 50, 50,  //
    150, 100, 100, 50,  100, 100, 50,  50, 50, 50, 50, 50,  //
    150, 150, 150, 100, 150, 150, 100, 50, 50, 50, 50, 50,
};

struct Zone {
  int x0, x1, y0, y1, bits;
};
constexpr Zone kZones[] = {
    {328, 376, -40, 40, 0x1},         {280, 376, -88, 88, 0x2},
    {224, 376, -64, 64, 0x4},         {-40, 40, -792, 792, 0x8},
    {192, 256, -64, 64, 0x10},        {160, 200, -64, 64, 0x20},
    {200, 256, -96, -48, 0x40},       {200, 256, 48, 96, 0x80},
    {304, 376, -200, -88, 0x500},     {304, 376, 88, 200, 0x600},
    {352, 376, -168, -120, 0x2800},   {352, 376, 120, 168, 0x3000},
    {208, 240, -80, -48, 0x14000},    {208, 240, 48, 80, 0x18000},
    {-792, 792, -792, -104, 0x20000}, {-792, 792, 104, 792, 0x40000},
};

bool Shootout() { return GAMESETUP.threepoint != 0; }
bool Stoppage() { return MATCHGLOBALS.stoppage != kLiveBall; }
bool PeriodOver() { return MATCHGLOBALS.periodover != 0; }
bool ClockRuns() { return MATCHGLOBALS.gameclock > 0; }
int SideOfSlot(int slot) { return slot >= kMatchRosterSize ? kAwaySide : kHomeSide; }
int TeamOfSlot(int slot) { return PBP_TeamSpeechId(slot >= kMatchRosterSize); }
int Prio(int type, int side) { return COMMENTARY_Priority(type, side, 0, -1); }
int Draw() { return RAND_Next(); }
int Byte() { return Draw() & 255; }

// Whether a foul's free throws are still to come in this stoppage.
bool FreeThrowsToCome() {
  return MATCHGLOBALS.stoppage != kLiveBall && MATCHGLOBALS.freethrow.count > 0 &&
         MATCHGLOBALS.freethrow.shot <= MATCHGLOBALS.freethrow.count &&
         MATCHGLOBALS.freethrow.shooter >= 0;
}

int PeriodIndex() {
  const int period = MATCHGLOBALS.period;
  return period < 4 ? period : 4 + MATCHGLOBALS.overtimes;
}
int PeriodClass() { return std::min(PeriodIndex(), 3); }
int Margin() { return std::abs(TEAMRECS[0].score - TEAMRECS[1].score); }
int MarginClass() {
  const int margin = Margin();
  return margin <= 5 ? 0 : margin <= 11 ? 1 : 2;
}
int ClockPhase() {
  const int left = MATCHGLOBALS.gameclock, length = std::max(MATCHGLOBALS.periodlength, 1);
  if (left < kMinute) return 0;
  if (left < length / 3) return 1;
  if (left < 2 * length / 3) return 2;
  return 3;
}
int TableEntry() { return kPriorityTable[ClockPhase() + 4 * MarginClass() + 12 * PeriodClass()]; }

// A close game late: when the tightest lines become more urgent.
bool Tight() {
  const int margin = MarginClass(), period = PeriodClass(), phase = ClockPhase();
  switch (margin) {
    case 0: return (period == 1 && phase == 0) || (period == 2 && phase <= 1) || period == 3;
    case 1: return (period == 2 && phase <= 1) || (period == 3 && phase <= 2);
    default: return period >= 2 && phase <= 1;
  }
}

int Class(int value) {
  if (value <= 50) return 9;
  if (value <= 100) return 10;
  if (value <= 150) return 18;
  if (value <= 200) return 20;
  return 32;
}

const ACTOR* Actor(int player) {
  return player >= 0 && player < kPlayersOnCourt ? ACTOR_Object(player) : nullptr;
}

const int16_t* Game(int slot) {
  return slot >= 0 && slot < kStatLines ? BOXSCORE[slot].value[kBoxScoreGame] : nullptr;
}
int GameStat(int slot, int code) {
  const int16_t* line = Game(slot);
  return line ? line[code] : 0;
}

const SEPLAYER* RosterPlayer(int slot) {
  if (slot < 0 || slot >= kStatLines) return nullptr;
  const TEAMREC& team = TEAMRECS[slot >= kMatchRosterSize];
  return team.players[slot % kMatchRosterSize];
}

void Queue(int phrase, std::initializer_list<int32_t> words) {
  Speech_QueueWords(phrase, std::span(words.begin(), words.size()));
  SPEECH_MarkStarted();
}

// The shooter's position in whole units, turned so that his basket is at +x.
void Mirrored(const ACTOR& actor, int direction, int* x, int* y) {
  *x = actor.pos[0] >> 8;
  *y = actor.pos[1] >> 8;
  if (direction < 0) *x = -*x, *y = -*y;
}

int BasketDistanceSquared(int x, int y) { return y * y + (kRimX - x) * (kRimX - x); }

int ResultKind(int kind) {
  switch (kind) {
    case 1: return 9;
    case 2: return 65;
    case 3: return 3;
    case 4: return 17;
    case 7: return 5;
    case 12: return 33;
    default: return 1;
  }
}

void ResetPass() {
  g_pbp.passpending = false;
  g_pbp.passer = g_pbp.receiver = -1;
  g_pbp.passkind = g_pbp.passdistance = g_pbp.passflags = g_pbp.lastpassflags = 0;
}

void ResetShotCounters() { g_pbp.rimhits = g_pbp.boardhits = g_pbp.netcontacts = 0; }

bool SilencedByFoul() {
  if (!g_pbp.silence) return false;
  if (static_cast<int32_t>(MATCHGLOBALS.tick - g_pbp.silenceuntil) >= 0) {
    g_pbp.silence = false;
    return false;
  }
  return !FreeThrowsToCome();
}

void ShotResultLine(bool made, bool rebound) {
  if (!g_pbp.shotpending) return;
  g_pbp.shotpending = false;
  if (SilencedByFoul()) return;
  if (!PBP_Gate()) return;
  const int slot = g_pbp.shooter;
  const int side = SideOfSlot(slot);
  int trajectory = 0;
  if (g_pbp.slamsaid == 0 && !rebound) trajectory = PBP_TrajectoryWord();
  if (made && trajectory & 4) trajectory &= ~2;
  const int phrase = made ? 7 : 8;
  const int priority =
      made ? COMMENTARY_Priority(7, side, g_pbp.clutch & 4 && g_pbp.rangeclass & 8 ? 25 : 0, -1)
           : Prio(8, side);
  Queue(phrase, {slot, TeamOfSlot(slot), priority, g_pbp.shotclass, g_pbp.zonebits,
                 g_pbp.rangeclass, g_pbp.kindbit, g_pbp.clutch, trajectory});
  if (!made && !Stoppage()) ColourComment_OnShotResult(slot, TeamOfSlot(slot), g_pbp.kindbit);
}

// The side's own mark late in a period, else the period's limit.
int FoulLimit(const TEAMREC& team) {
  if (team.foulmark) return team.foulmark;
  if (MATCHGLOBALS.foullimit) return MATCHGLOBALS.foullimit;
  return MATCHGLOBALS.period == kOvertimePeriod ? 4 : 5;
}

int Choice(int d, int v) {
  if (d != 0 && v >= 7 && v <= 20 && g_pbp.statchoice != 31) {
    if (d > 0 && d < CURRENTBALL->scorestate) return 31;
    if (Stoppage()) return 0;
    if (Byte() < 80) return 31;
  } else if (d == 0 && v > 6) {
    return 34;
  }
  if (Stoppage()) return 0;
  if (Byte() >= TableEntry() + 50) return 0;
  if (d == 0) return 34;
  if (std::abs(d) >= 10 && std::abs(d) <= 29 && Byte() <= 224) return 33;
  return 36;
}

int PointDifference(int side) {
  const int us = TEAMRECS[side != 0].score, them = TEAMRECS[side == 0].score;
  return us - them;
}

int RunCount(int side) { return TEAMRECS[side != 0].run & 0x7FFF; }

bool GameLevelGate() { return SPEECHFLAGS & kSpeechGameLines && SPCH_Pending(0) < kMostPending; }

}  // namespace

const PlayByPlay& PBP_State() { return g_pbp; }

bool PBP_Gate() {
  return SPEECHFLAGS & (kSpeechPlayByPlayLines | kSpeechPlayByPlay) &&
         SPCH_Pending(0) < kMostPending;
}

int COMMENTARY_Priority(int type, int side, int base, int project) {
  if (project < 0) return 10;
  if (project == 3 || (type >= 49 && type <= 62)) return 9;
  if (project == 4) return 18;
  if (project == 2) {
    if (Shootout()) return type == 46 ? 20 : 10;
    switch (type) {
      case 5:
      case 11: return side ? 1 : 2;
      case 7:
      case 9: {
        if (side) return 1;
        const ACTOR* shooter = Actor(CURRENTBALL->shooter);
        if (shooter && shooter->streak[0] >= 3 && (Draw() & 255) < 80) return 4;
        const int rated = HOOKS_State().ratingtime;
        int second = 0;
        if (rated >= 0) second = Draw();
        if (Margin() < 5 && (rated < 0 || (second & 255) >= 60)) Draw();
        return 4;
      }
      case 20: return side || MATCHGLOBALS.foul.ruling != kRulingGoaltendingThree ? 1 : 2;
      case 29:
      case 30: return side || Margin() >= 8 ? 1 : 2;
      default: return 9;
    }
  }
  int value = 0;
  if (project == 1 && g_pbp.excitement > 0) {
    const int stored = std::exchange(g_pbp.excitement, -1);
    if (stored < 150) return Class(49);
    if (stored >= 200) return Class(201);
  }
  value = base + TableEntry();
  if (type == 11 && !(PeriodClass() == 3 && MarginClass() == 0 && ClockPhase() <= 2)) value -= 25;
  const int period = PeriodClass(), margin = MarginClass(), phase = ClockPhase();
  switch (type) {
    case 1:
    case 2:
    case 9:
    case 15: value += 25; break;
    case 3:
      if (margin == 0 && ((period == 1 && phase == 0) || (period == 2 && phase <= 1) ||
                          (period == 3 && phase <= 2)))
        value += 25;
      break;
    case 5:
      if ((period == 3 && margin == 0 && phase <= 1) || MATCHGLOBALS.gameclock < 240) value += 25;
      break;
    case 7:
    case 11:
      if (Tight()) value += 25;
      break;
    case 12:
    case 13:
      value -= 25;
      if (Tight()) value += 50;
      break;
    case 8:
      if (period == 3 && margin == 0 && phase <= 2) value += 25;
      break;
    default: break;
  }
  value += (Draw() & 31) - 15;
  const int crowd = MATCHGLOBALS.crowdlevel;
  if (crowd > 110)
    value += 50;
  else if (crowd > 90)
    value += 25;
  if (GAMESETUP.mode == kModeExhibition || GAMESETUP.mode == kModePlayoffs) {
    if (MATCHGLOBALS.period > 0 && value <= 50) value += 50;
    if (GAMESETUP.mode == kModePlayoffs) value += 25;
  }
  if (MATCHGLOBALS.period == 0 && (type == 7 || type == 8) &&
      MATCHGLOBALS.periodstart - MATCHGLOBALS.gameclock < kMinute)
    value = 25;
  g_pbp.excitement = value;
  return Class(value);
}

int PBP_PriorityLevel(int word) {
  switch (word) {
    case 9:
    case 20: return 2;
    case 10: return 1;
    case 18:
    case 32: return 4;
    default: return -1;
  }
}

int PBP_RosterSlot(int player) {
  if (player < 0 || player >= kPlayersOnCourt) return 0;
  const bool away = player >= 5;
  const int index = TEAMRECS[away].lineup.index[player % 5];
  return std::clamp(index, 0, kMatchRosterSize - 1) + (away ? kMatchRosterSize : 0);
}

int PBP_TeamSpeechId(int side) {
  const SETEAM* row = TEAMRECS[side != 0].row;
  const int kind = row ? row->TEAMCODE : kLeagueTeam;
  switch (kind) {
    case kLeagueTeam:
    case kHistoricalTeam: return std::clamp<int>(TEAMRECS[side != 0].teamid, 0, 28);
    case kFirstAllStarTeam: return 30;
    case kSecondAllStarTeam: return 29;
    default: return 31;
  }
}

int PBP_PlayerNumber(int slot) {
  const SEPLAYER* player = RosterPlayer(slot);
  const int number = player ? player->NUMBER : -1;
  return number < 0 || number >= 100 ? 100 : number;
}

int PBP_MapTeamId(int id) {
  if (id >= 0 && id <= 28) return id;
  if (id == engine.free_agents) return -1;
  if (id == engine.second_all_stars) return 29;
  if (id == engine.first_all_stars) return 30;
  if (id >= 33 && id <= 37) return id;
  return 31;
}

int PBP_PeriodBits() {
  const int index = PeriodIndex();
  int bits = index <= 11 ? 1 << index : 0;
  if (index >= 4) bits += 0x2000;
  if (index >= 5) bits += 0x1000;
  return bits;
}

int PBP_SeriesBits(int game, bool elimination) {
  if (game == 3) return 64;
  if (game < 0 || game > 2) return 0;
  return (elimination ? 1 : 8) << game;
}

int PBP_CountBit(int n) { return n >= 1 && n <= 7 ? 1 << (n - 1) : 0; }

int PBP_TrajectoryWord() {
  int word = 1;
  if (g_pbp.rimhits > 0) word = g_pbp.rimhits >= 5 ? 8 : 2;
  if (g_pbp.boardhits > 0) word = (word == 1 ? 0 : word) | 4;
  return word;
}

int PBP_ContactClass(int speed) {
  if (speed < 0) return 0;
  if (speed <= 50) return 16;
  if (speed <= 300) return 3;
  if (speed <= 700) return 5;
  return 9;
}

int PBP_ShotZone(int x, int y) {
  int bits = 0;
  for (const Zone& zone : kZones)
    if (x >= zone.x0 && x <= zone.x1 && y >= zone.y0 && y <= zone.y1) bits |= zone.bits;
  return bits;
}

void PBP_CountContact(BallContact contact) {
  switch (contact) {
    case kContactRim: ++g_pbp.rimhits; break;
    case kContactBoard: ++g_pbp.boardhits; break;
    case kContactNet: ++g_pbp.netcontacts; break;
  }
}

void PBP_SetContactSpeed(int speed) { g_pbp.contactspeed = speed; }

void PBP_MatchStart() {
  g_pbp.samecity = !(PBP_TeamSpeechId(0) == 11 && PBP_TeamSpeechId(1) == 12) &&
                   !(PBP_TeamSpeechId(0) == 12 && PBP_TeamSpeechId(1) == 11);
  g_pbp.excitement = -1;
}

void PBP_ResetPeriod() {
  const bool samecity = g_pbp.samecity;
  const int excitement = g_pbp.excitement;
  g_pbp = {};
  g_pbp.samecity = samecity;
  g_pbp.excitement = excitement;
}

void PBP_ResetSpeech() {
  g_pbp.lastnamed = -1;
  g_pbp.mayrepeat = false;
  g_pbp.nameflags = 0;
  g_pbp.shotmask = 0;
  g_pbp.caught = false;
  g_pbp.proximity = -1;  // told to the streamer at the first tick
}

void PBP_OnTipOff(int player) {
  ResetPass();
  if (!PBP_Gate()) return;
  const int slot = PBP_RosterSlot(player);
  Queue(4, {slot, TeamOfSlot(slot), Prio(4, SideOfSlot(slot))});
}

void PBP_OnBlock(int player) {
  if (PeriodOver() || !ClockRuns() || !(SPEECHFLAGS & kSpeechPlayByPlay) || !PBP_Gate()) return;
  const int slot = PBP_RosterSlot(player);
  Queue(1, {slot, TeamOfSlot(slot), Prio(1, SideOfSlot(slot)), 1, 3});
  ColourComment_OnBlockSteal(slot, TeamOfSlot(slot), true);
}

void PBP_OnRebound(int player, bool offensive) {
  if (g_pbp.shotpending) PBP_FlushShotLine(1);
  const int slot = PBP_RosterSlot(player);
  const bool aftershot = CURRENTBALL->aftershot != 0;
  if (g_pbp.netcontacts > 3 || (g_pbp.netcontacts > 0 && aftershot)) {
    PBP_OnRebound2(player, offensive && aftershot ? 1 : 0);
  } else if (PBP_Gate()) {
    const int count =
        GameStat(slot, offensive ? kStatOffensiveRebounds : kStatDefensiveRebounds) > 3;
    const ACTOR* actor = Actor(player);
    const int contact =
        (g_pbp.netcontacts > 0 ? 1 : 3) + (actor && actor->rating[0] >= 256 ? 4 : 0);
    const int phrase = offensive ? 2 : 3;
    Queue(phrase, {slot, TeamOfSlot(slot), Prio(phrase, SideOfSlot(slot)), count, 1, contact});
  }
  ColourComment_OnRebound(slot, TeamOfSlot(slot), offensive);
}

void PBP_OnRebound2(int player, int word) {
  if (PeriodOver() || !ClockRuns() || !PBP_Gate()) return;
  const int slot = PBP_RosterSlot(player);
  Queue(16, {slot, TeamOfSlot(slot), Prio(16, SideOfSlot(slot)), word});
}

void PBP_OnSteal(int player, bool flag) {
  const bool held = CURRENTBALL->lastholder >= 0;
  const int draw = Draw();
  const int state = CURRENTBALL->state;
  if (!ClockRuns() || (state >= 128 && state != kBallDead) || Stoppage()) return;
  if (!flag && CURRENTBALL->aftershot && g_pbp.netcontacts > 1) return PBP_OnRebound2(player, 0);
  const int slot = PBP_RosterSlot(player);
  if (PBP_Gate())
    Queue(15, {slot, TeamOfSlot(slot), Prio(15, SideOfSlot(slot)), held ? 1 : (draw & 4),
               held ? 1 : 0});
  ColourComment_OnBlockSteal(slot, TeamOfSlot(slot), false);
}

void PBP_OnTimeout(int side) {
  if (!ClockRuns() || !PBP_Gate()) return;
  Queue(26, {PBP_TeamSpeechId(side), Prio(26, side ? kAwaySide : kHomeSide)});
}

void PBP_OnClockSecond(int seconds) {
  const bool long_periods = MATCHGLOBALS.periodlength >= 21600;
  const int at = long_periods ? 120 : 60;
  if (seconds != at || !PBP_Gate()) return;
  Queue(18, {Prio(18, 0), PBP_PeriodBits(), long_periods ? 2 : 1});
}

void PBP_OnShotClock() {
  if (!GAMESETUP.shotclock || g_pbp.shotclocksaid || MATCHGLOBALS.shotclock < 0) return;
  const int shot = MATCHGLOBALS.shotclock, game = MATCHGLOBALS.gameclock;
  const int possession = CURRENTBALL->possession;
  const int team = possession < 0 ? -1 : PBP_TeamSpeechId(possession);
  int ticks, flag;
  if (shot < game) {
    if (shot > 600) return;
    ticks = shot, flag = 0;
  } else {
    ticks = game, flag = 1;
  }
  if (!PBP_Gate()) return;
  Queue(17, {team, Prio(17, possession > 0 ? kAwaySide : kHomeSide), (ticks + 59) / 60, flag});
  if (flag) g_pbp.shotclocksaid = true;
}

void PBP_OnAfterInbound() {
  ResetPass();
  PBP_OnShotClock();
  g_pbp.freethrow = false;
  g_pbp.freethrows = g_pbp.mademask = 0;
}

void PBP_OnSlam(int kind) {
  g_pbp.drive = CURRENTBALL->drive != 0;
  g_pbp.slamsaid = 0;
  g_pbp.dunkbits = 0;
  int recorded = kind;
  const int count = CURRENTBALL->touches;
  if (kind == 0) {
    if (count == 1) recorded = 8;
    if ((count == 3 || count == 4) && g_pbp.facingaway) recorded = count == 3 ? 9 : 10;
  } else if (kind == 11) {
    recorded = 2;
    g_pbp.dunkbits = 4096;
  }
  // The simulation's dunks are the slams; its other kinds (a hook, a tip-in) are said as shots.
  if (kind == 2 || kind == 11) {
    g_pbp.slamsaid = 1;
    ColourComment_MarkSlam();
  }
  g_pbp.lastshotkind = recorded;
}

void PBP_OnShotAttemptHook(int player, int kind) {
  if (kind == kFreeThrowKind) {
    g_pbp.shooter = PBP_RosterSlot(player);
    return;
  }
  PBP_OnShotAttempt(player, kind);
}

void PBP_OnShotAttempt(int player, int kind) {
  if (g_pbp.shotpending) PBP_FlushShotLine(1);
  if (PeriodOver() || !ClockRuns() || Shootout()) return;
  const ACTOR* actor = Actor(player);
  if (!actor) return;
  g_pbp.shotpending = true;
  g_pbp.freethrow = false;
  g_pbp.shooter = PBP_RosterSlot(player);
  const int direction = TEAMRECS[player >= 5].direction;
  g_pbp.basketx = direction < 0 ? -kRimX : kRimX;
  ResetShotCounters();
  g_pbp.slamsaid = 0;
  g_pbp.lastshotkind = -1;
  g_pbp.facingaway = HOOKS_State().facingaway;
  int x, y;
  Mirrored(*actor, direction, &x, &y);
  const int r = BasketDistanceSquared(x, y);
  if (kind == 3) {
    g_pbp.zonebits = 0;
    g_pbp.rangeclass = r < 65536 ? 4 : 8;
  } else {
    g_pbp.rangeclass = r <= 9215 ? 1 : r <= 16384 ? 0 : 2;
    g_pbp.zonebits = r >= 23105 ? 0x80000 : 0;
  }
  g_pbp.zonebits |= PBP_ShotZone(x, y);
  if (kind == 3) g_pbp.zonebits &= 0x8;
  g_pbp.kindbit = 1 << ((kind - 1) & 31);
  g_pbp.clutch =
      (GAMESETUP.shotclock && MATCHGLOBALS.shotclock >= 0 && MATCHGLOBALS.shotclock < 50 ? 3 : 0) |
      (MATCHGLOBALS.gameclock < 50 ? 5 : 0);
  g_pbp.shotclass = r < 4096 ? 9 : 1;
  if (r < 2304) return;
  const int drive = g_pbp.drive && g_pbp.rangeclass != 8;
  if (!PBP_Gate()) return;
  const int slot = g_pbp.shooter;
  Queue(5, {slot, TeamOfSlot(slot), Prio(5, SideOfSlot(slot)), g_pbp.shotclass, g_pbp.zonebits,
            g_pbp.rangeclass, g_pbp.kindbit, g_pbp.clutch, drive});
}

void PBP_OnScored() {
  if (g_pbp.offender >= 0) {
    PBP_OnAndOne();
    PBP_FoulLine(std::exchange(g_pbp.offender, -1));
    g_pbp.shotpending = false;
    return;
  }
  if (g_pbp.freethrow) return PBP_FreeThrowResult(false);
  if (g_pbp.slamsaid) {
    if (!g_pbp.shotpending) return;
    g_pbp.shotpending = false;
    if (!PBP_Gate()) return;
    const int slot = g_pbp.shooter;
    const int result = ResultKind(g_pbp.lastshotkind);
    g_pbp.resultkind = result;
    int trajectory = PBP_TrajectoryWord();
    if (trajectory & 4) trajectory &= ~2;
    Queue(9, {slot, TeamOfSlot(slot), Prio(result & 0x40 ? 9 : 7, SideOfSlot(slot)), result,
              g_pbp.dunkbits, trajectory, PBP_ContactClass(g_pbp.contactspeed)});
    return;
  }
  ShotResultLine(true, false);
}

void PBP_FlushShotLine(int flag) {
  if (g_pbp.offender >= 0) {
    PBP_FoulLine(std::exchange(g_pbp.offender, -1));
    g_pbp.shotpending = false;
    return;
  }
  if (g_pbp.freethrow) return PBP_FreeThrowResult(true);
  ShotResultLine(false, flag != 0);
}

void PBP_OnFakeShot(int player) {
  if (PeriodOver() || !ClockRuns() || g_pbp.fakes++ > 1 || !PBP_Gate()) return;
  const int slot = PBP_RosterSlot(player);
  Queue(10, {slot, TeamOfSlot(slot), Prio(10, SideOfSlot(slot))});
}

void PBP_OnAssist(int player, bool slam) {
  if (!ClockRuns()) return;
  const int slot = PBP_RosterSlot(player);
  if (PBP_Gate())
    Queue(14, {slot, PBP_PlayerNumber(slot), TeamOfSlot(slot), Prio(14, SideOfSlot(slot)),
               slam ? 1 : 0});
  ColourComment_OnEvent(slot, 13);
}

void PBP_OnPass(int kind, int passer, int receiver) {
  ResetShotCounters();
  if (g_pbp.shotpending) PBP_FlushShotLine(1);
  if (PeriodOver() || !ClockRuns() || CURRENTBALL->state == kBallDead || Stoppage()) return;
  const ACTOR* from = Actor(passer);
  const ACTOR* to = Actor(receiver);
  if (!from || !to) return;
  g_pbp.passpending = true;
  g_pbp.passkind = 1 | (kind >= 1 && kind <= 4 ? 1 << kind : 0);
  const int direction = TEAMRECS[passer >= 5].direction;
  int px, py, rx, ry;
  Mirrored(*from, direction, &px, &py);
  Mirrored(*to, direction, &rx, &ry);
  const int dx = px - rx, dy = py - ry;
  const int apart = dx * dx + dy * dy;
  g_pbp.passdistance = apart < 2304 ? 1 : apart <= 102400 ? 0 : 2;
  const int rp = BasketDistanceSquared(px, py), rr = BasketDistanceSquared(rx, ry);
  g_pbp.zonebits = PBP_ShotZone(rx, ry) & ~PBP_ShotZone(px, py);
  int flags = 0;
  if (px < 0 && rx - px > 160)
    flags = 4;
  else if (std::abs(dy) >= 241)
    flags = 8;
  else if (rp <= 9215 && rr > 16384)
    flags = 2;
  else if (rr < 9216 && rp > 16384)
    flags = 1;
  const int passer_slot = PBP_RosterSlot(passer);
  if (PBP_RosterSlot(receiver) == g_pbp.passer)
    flags |= g_pbp.lastpassflags & 1 && flags & 2 ? 0x30 : 0x10;
  g_pbp.passflags = flags;
  g_pbp.lastpassflags = flags;
  g_pbp.passer = passer_slot;
  g_pbp.receiver = PBP_RosterSlot(receiver);
  if (!PBP_Gate()) return;
  Queue(27, {passer_slot, TeamOfSlot(passer_slot), Prio(27, SideOfSlot(passer_slot)),
             g_pbp.passkind, g_pbp.passdistance, flags, g_pbp.zonebits});
}

void PBP_OnPassCaught(int receiver) {
  if (g_pbp.shotpending) PBP_FlushShotLine(1);
  if (!g_pbp.passpending || Stoppage()) return;
  g_pbp.passpending = false;
  if (PeriodOver() || !ClockRuns()) return;
  const ACTOR* actor = Actor(receiver);
  if (actor && actor->state == 51) return;
  if (!PBP_Gate()) return;
  const int slot = PBP_RosterSlot(receiver);
  Queue(28, {slot, TeamOfSlot(slot), Prio(28, SideOfSlot(slot)), g_pbp.passkind, g_pbp.passdistance,
             g_pbp.passflags, g_pbp.zonebits});
}

void PBP_OnFreeThrowSetup(bool announce) {
  if (g_pbp.shotpending) PBP_FlushShotLine(1);
  const FREETHROWREC& record = MATCHGLOBALS.freethrow;
  g_pbp.shooter = PBP_RosterSlot(record.shooter);
  g_pbp.shotpending = true;
  g_pbp.freethrow = true;
  ResetShotCounters();
  g_pbp.basketx = 0;
  if (!announce) return;
  const int left = record.count - record.shot + 1;
  g_pbp.freethrows = record.count;
  g_pbp.mademask = 0;
  const int slot = g_pbp.shooter;
  if (PBP_Gate())
    Queue(11, {slot, TeamOfSlot(slot), Prio(11, SideOfSlot(slot)), 1 << ((left - 1) & 31),
               GameStat(slot, kStatFreeThrowsAttempted) > 0 ? 1 : 0});
  ColourComment_OnFreeThrow(slot, TeamOfSlot(slot), 0);
}

void PBP_FreeThrowResult(bool missed) {
  const FREETHROWREC& record = MATCHGLOBALS.freethrow;
  const int left = std::max(record.count - record.shot, 0);
  const int bit = (g_pbp.freethrows - left - 1) & 31;
  if (!missed) g_pbp.mademask |= 1 << bit;
  if (!g_pbp.shotpending) return;
  g_pbp.shotpending = false;
  const int slot = g_pbp.shooter;
  if (PBP_Gate()) {
    int set = 0;
    if (left == 0 && g_pbp.freethrows >= 2) {
      const int all = (1 << g_pbp.freethrows) - 1;
      if (g_pbp.mademask == all || g_pbp.mademask == 0) set = g_pbp.freethrows == 2 ? 1 : 2;
    }
    const int phrase = missed ? 13 : 12;
    Queue(phrase, {slot, TeamOfSlot(slot), Prio(phrase, SideOfSlot(slot)), 1 << bit, set,
                   g_pbp.freethrows == 1 ? 1 : 0});
  }
  ColourComment_OnFreeThrow(slot, TeamOfSlot(slot), missed ? 2 : 1);
}

void PBP_OnFoul(int ruling, int player) {
  const int slot = PBP_RosterSlot(player);
  const int side = SideOfSlot(slot);
  int personal = 0, violation = 0;
  switch (ruling) {
    case kRulingShotClock: violation = 4; break;
    case kRulingDefensiveFoul: personal = 1; break;
    case kRulingCharge: personal = 2; break;
    case kRulingOffensiveFoul: personal = 4; break;
    case kRulingFlagrant: personal = 8; break;
    case kRulingBackcourt: violation = 1; break;
    case kRulingTravelling: violation = 2; break;
    case kRulingThreeSeconds: violation = 8; break;
    case kRulingFiveSeconds: violation = 16; break;
    case kRulingTenSeconds: violation = 32; break;
    case kRulingIllegalDefence: violation = 64; break;
    case kRulingTechnical: violation = 128; break;
    case kRulingOutOfBounds: return PBP_OnOutOfBounds(slot);
    case kRulingGoaltendingTwo:
    case kRulingGoaltendingThree: PBP_OnGoaltend(slot, ruling); return PBP_ChooseTeamStat(side);
    default: return;
  }
  if (FreeThrowsToCome()) return;
  SPCH_Reset();
  g_pbp.silence = true;
  g_pbp.silenceuntil = MATCHGLOBALS.tick + kFoulSilence;
  if (!PBP_Gate()) return;
  if (violation) {
    Queue(21, {slot, TeamOfSlot(slot), Prio(21, side), violation});
    return;
  }
  Queue(22, {slot, PBP_PlayerNumber(slot), TeamOfSlot(slot), Prio(22, side), personal});
  if (CURRENTBALL->scorestate == kScoreNone)
    PBP_FoulLine(slot);
  else
    g_pbp.offender = slot;
}

void PBP_FoulLine(int slot) {
  if (FreeThrowsToCome() || !PBP_Gate()) return;
  const int side = SideOfSlot(slot);
  const TEAMREC& team = TEAMRECS[side != 0];
  const int limit = FoulLimit(team);
  const int fouls = GameStat(slot, kStatFouls);
  const int personal = fouls >= 1 && fouls <= 8 ? 1 << (fouls - 1) : 0;
  const int first = limit, second = team.fouls;
  int bonus = 0;
  if (team.fouls <= limit && second < first && first - second <= 5)
    bonus = 1 << ((first - second - 1) & 31);
  const int state = team.fouls > limit        ? 4
                    : team.fouls == limit     ? 2
                    : team.fouls == limit - 1 ? 1
                                              : 0;
  Queue(23, {slot, PBP_PlayerNumber(slot), TeamOfSlot(slot), Prio(23, side), personal, bonus, state,
             side ? 2 : 1});
  if (GAMESETUP.foulout && fouls >= GAMESETUP.foulout && team.fouls > 5)
    Queue(24, {slot, PBP_PlayerNumber(slot), TeamOfSlot(slot), Prio(23, side)});
  if (MATCHGLOBALS.foullimit && team.fouls == limit - 1)
    Queue(25, {TeamOfSlot(slot), Prio(23, side), side});
}

void PBP_OnOutOfBounds(int slot) {
  if (!PBP_Gate()) return;
  const bool away = slot >= kMatchRosterSize;
  Queue(19, {slot, PBP_TeamSpeechId(away), PBP_TeamSpeechId(!away), Prio(19, SideOfSlot(slot))});
}

void PBP_OnGoaltend(int slot, int ruling) {
  if (!PBP_Gate()) return;
  const bool away = slot >= kMatchRosterSize;
  Queue(20, {slot, PBP_TeamSpeechId(away), PBP_TeamSpeechId(!away), Prio(20, SideOfSlot(slot)),
             ruling == kRulingGoaltendingTwo ? 2 : 4});
}

void PBP_OnSubstitution(int side, int incoming, int, bool flag) {
  if (!ClockRuns() || !PBP_Gate()) return;
  const int slot = std::clamp(incoming, 0, kMatchRosterSize - 1) + (side ? kMatchRosterSize : 0);
  const int phrase = flag ? 29 : 30;
  Queue(phrase, {slot, PBP_PlayerNumber(slot), TeamOfSlot(slot), Prio(phrase, SideOfSlot(slot))});
}

// The simulation has no silent baskets: every one may bring a team's figure.
void PBP_OnAfterBasket(int side) {
  if (!Stoppage() && !g_pbp.slamsaid) {
    const int scorer = g_pbp.shooter;
    const int shotword = 1 << ((CURRENTBALL->scorestate - 1) & 31);
    if (scorer >= 0) ColourComment_OnAfterBasket(scorer, TeamOfSlot(scorer), shotword);
    int& deferred = HOOKS_State().deferredcomment;
    if (g_pbp.rangeclass & 1 && deferred < 0 && scorer >= 0) deferred = scorer << 8 | 9;
  }
  PBP_ChooseTeamStat(side);
}

void PBP_ChooseTeamStat(int side) {
  const int d = PointDifference(side);
  const int choice = Choice(d, RunCount(side));
  if (!choice) {
    g_pbp.statside = -1;
    return;
  }
  g_pbp.statside = side;
  g_pbp.statchoice = choice;
  if (choice == 31 || choice == 33) PBP_TeamStatLine(choice, side);
}

void PBP_OnAfterBasket25() {
  if (g_pbp.statside < 0) return;
  const int side = std::exchange(g_pbp.statside, -1);
  const int choice = g_pbp.statchoice;
  if (choice == 34 || choice == 36) PBP_TeamStatLine(choice, side);
  PBP_TeamStatLine(32, side);
}

void PBP_TeamStatLine(int choice, int side) {
  if (!PBP_Gate()) return;
  const bool away = side != 0;
  const int team = PBP_TeamSpeechId(away), other = PBP_TeamSpeechId(!away);
  const int d = PointDifference(side);
  const int word = side ? kAwaySide : kHomeSide;
  const int ours = TEAMRECS[away].score, theirs = TEAMRECS[!away].score;
  switch (choice) {
    case 31: return Queue(31, {team, RunCount(side), Prio(31, word)});
    case 33: return Queue(33, {team, std::abs(d), Prio(33, word), d > 0});
    case 34: {
      const bool swap = away && GAMESETUP.mode == kModePlayoffs;
      return Queue(34, {swap ? other : team, swap ? team : other, ours, Prio(34, word)});
    }
    case 32:
    case 36: return Queue(choice, {team, other, ours, theirs, Prio(choice, word), d > 0});
    default: return;
  }
}

void PBP_OnRimCollide() {
  if (PBP_Gate()) Queue(79, {Prio(79, 0)});
}

void PBP_OnReplay(int kind) {
  if (kind == 0) SPCH_Reset();
  ColourComment_OnReplay(kind, g_pbp.shooter, g_pbp.shotclass, g_pbp.resultkind);
}

void PBP_OnAndOne() {
  if (FreeThrowsToCome() && Stoppage()) return;
  if (PBP_Gate()) Queue(44, {Prio(44, 0)});
}

void PBP_OnNewPossession(int receiver) {
  if (receiver >= 0 && PBP_RosterSlot(receiver) != g_pbp.receiver) ResetPass();
  g_pbp.freshpossession = false;
  ++g_pbp.possessions;
}

void PBP_OnPeriodTie() {
  const int index = PeriodIndex();
  if (TEAMRECS[0].score == TEAMRECS[1].score) {
    if (index == 3 && PBP_Gate()) {
      Queue(64, {Prio(64, 0)});
      g_pbp.summarysaid = true;
    }
  } else if (index > 2) {
    PBP_OnSceneTeamNote();
  }
}

int PBP_SeriesLength() {
  // The league keeps no series of its own in a match; a single game decides.
  return 1;
}

void PBP_OnSceneTeamNote() {
  if (GAMESETUP.mode != kModePlayoffs || !PBP_Gate()) return;
  const bool away = TEAMRECS[1].score >= TEAMRECS[0].score;
  if (g_pbp.serieswins[away] < PBP_SeriesLength() >> 1) return;
  const int word = PBP_SeriesBits(g_pbp.seriesgame, g_pbp.elimination);
  Queue(63, {PBP_TeamSpeechId(away), Prio(63, away ? kAwaySide : kHomeSide), word});
  if (!(word & 0x40)) g_pbp.summarysaid = true;
}

void PBP_OnSceneMatchup() {
  if (!PBP_Gate()) return;
  if (g_pbp.allstar) return Queue(37, {8, Prio(37, 0), feglobal.seasonyear == 1999});
  Queue(35, {PBP_TeamSpeechId(0), PBP_TeamSpeechId(1), PBP_TeamSpeechId(0), Prio(35, 0)});
}

void PBP_OnSceneStarter(int player) {
  g_pbp.starters[g_pbp.startercount++] = PBP_RosterSlot(player);
  if (g_pbp.startercount < 5) return;
  g_pbp.startercount = 0;
  if (!PBP_Gate()) return;
  const int* s = g_pbp.starters;
  Queue(134, {s[0], s[1], s[2], s[3], s[4], 4});
}

void PBP_UpdateDriveFlag() {
  const int holder = CURRENTBALL->holder;
  const ACTOR* actor = Actor(holder);
  if (!actor) return;
  int x, y;
  Mirrored(*actor, TEAMRECS[holder >= 5].direction, &x, &y);
  if (BasketDistanceSquared(x, y) > 10816) g_pbp.drive = false;
}

// Near the basket the commentator is in a hurry: the shot or the finish is his line, so minor lines
// wait and phrases are short. Away from it, while the ball goes round, he says what he sees.
void PBP_ProximityTick() {
  int state = kSpeechHurried;
  const int possession = CURRENTBALL->possession;
  const ACTOR* ball = CURRENTBALL->actor;
  if (!g_pbp.freshpossession && ball && possession >= 0) {
    int x, y;
    Mirrored(*ball, TEAMRECS[possession != 0].direction, &x, &y);
    if (BasketDistanceSquared(x, y) >= 2304) state = kSpeechRelaxed;
  }
  if (state == g_pbp.proximity) return;
  g_pbp.proximity = state;
  SPCH_SetContext(state);
}

void SPEECH_GameIntro() {
  const SETEAM* home = TEAMRECS[0].row;
  const SETEAM* away = TEAMRECS[1].row;
  const auto allstar = [](const SETEAM* row) {
    return row && (row->TEAMCODE == kFirstAllStarTeam || row->TEAMCODE == kSecondAllStarTeam);
  };
  const bool league = GAMESETUP.mode == kModeSeason || GAMESETUP.mode == kModeFranchise;
  g_pbp.allstar = league && (allstar(home) || allstar(away));
  HOOKS_State().allstar = g_pbp.allstar;
  if (GAMESETUP.mode == kModePlayoffs) {
    g_pbp.serieswins[0] = g_pbp.serieswins[1] = 0;
    g_pbp.seriesgame = 0;
    g_pbp.elimination = PBP_SeriesLength() > 7;
  }
  if (SPEECH_TestAndSetSaid(7)) return;
  if (GameLevelGate()) {
    const int h = PBP_TeamSpeechId(0), a = PBP_TeamSpeechId(1);
    if (g_pbp.allstar) {
      Queue(54, {8, Prio(54, 0), feglobal.seasonyear == 1999});
    } else if (league) {
      const int hs = home ? home->WINSTREAK : 0, as = away ? away->WINSTREAK : 0;
      if (hs == as)
        Queue(51, {h, a, h, Prio(51, 0), 0, PBP_CountBit(std::abs(hs))});
      else
        Queue(50, {h, a, h, Prio(50, 0),
                   PBP_CountBit(std::abs(hs)) | PBP_CountBit(std::abs(as)) << 8, hs > as});
    } else if (GAMESETUP.mode == kModePlayoffs) {
      Queue(52, {h, a, h, Prio(52, 0), PBP_SeriesBits(g_pbp.seriesgame, g_pbp.elimination)});
    } else {
      Queue(49, {h, a, h, Prio(49, 0)});
    }
  }
  while (SPEECH_IsBusy()) {
    SYNCTASK_poll(0);
    speech_update();
    SND_service();
    THREAD_sleep(1);
  }
}

void PBP_PeriodSummary() {
  if (!GameLevelGate() || SPEECH_TestAndSetSaid(9)) return;
  const int period = MATCHGLOBALS.period;
  Queue(131, {period >= 12 ? 12 : 1 << period, Prio(131, 0)});
}

void PBP_ScreenLines(int line) {
  if (!GameLevelGate()) return;
  const int h = PBP_TeamSpeechId(0), a = PBP_TeamSpeechId(1);
  const int hs = TEAMRECS[0].score, as = TEAMRECS[1].score;
  const int order = hs >= as;
  switch (line) {
    case 55:
      if (!SPEECH_TestAndSetSaid(0)) Queue(55, {Prio(55, 0)});
      return;
    case 56:
      if (!SPEECH_TestAndSetSaid(4)) Queue(56, {Prio(56, 0)});
      return;
    case 57:
      if (!SPEECH_TestAndSetSaid(3)) Queue(57, {Prio(57, 0)});
      return;
    case 58:
    case 59:
      if (PeriodIndex() == 4 || g_pbp.summarysaid || SPEECH_TestAndSetSaid(5)) return;
      Queue(hs == as ? 59 : 58,
            {h, a, hs, as, std::abs(hs - as), Prio(58, 0), order, PBP_PeriodBits()});
      return;
    case 60:
    case 62:
      if (!SPEECH_TestAndSetSaid(8)) Queue(PeriodIndex() == 4 ? 62 : 60, {Prio(60, 0)});
      return;
    case 61:
      if (!SPEECH_TestAndSetSaid(6)) Queue(61, {h, a, hs, as, Prio(61, 0), order});
      return;
    default: return;
  }
}

// The shoot-out has no query of its standings for the commentator: every value is 0.
void PBP_ShootoutLine(int phrase) {
  if (!(SPEECHFLAGS & kSpeechShootoutLines) || !Shootout() || SPCH_Pending(0) >= kMostPending)
    return;
  switch (phrase) {
    case 45: return Queue(45, {Prio(45, 0)});
    case 46: return Queue(46, {0, 0, 0, Prio(46, 0)});
    case 47: return Queue(47, {0, 0, Prio(47, 0), 1, 0});
    case 48: return Queue(48, {0, 0, 0, 0, Prio(48, 0), 1, 0});
    case 72:
    case 73:
    case 74: return Queue(phrase, {0, 0, 0, Prio(phrase, 0)});
    default: return;
  }
}

int PBP_QueryCallback(int event, int condition, int argument) {
  int project, phrase;
  SPCH_SplitEventId(event, &project, &phrase);
  if (condition == 11 && (phrase == 27 || phrase == 28)) condition = 27;
  switch (condition) {
    case 1: {
      int slot = argument;
      if (slot >= kSpeechRosterSlots) {
        const auto& names = SPEECH_BankNames(project < kSpeechBanks ? project : 0).names;
        slot = static_cast<int>(std::ranges::find(names, argument) - names.begin());
      }
      const bool fresh =
          slot != g_pbp.lastnamed ||
          (!Stoppage() && static_cast<int32_t>(MATCHGLOBALS.tick - g_pbp.namedeadline) > 0);
      const int flags = SPEECH_NameFlags(slot, project);
      if (fresh) {
        g_pbp.nameflags = flags & 0x5;
        return 1;
      }
      if (project == 2) g_pbp.nameflags = flags & 0x1;
      return 0;
    }
    case 2: return g_pbp.mayrepeat;
    case 5: return g_pbp.nameflags & 0x1;
    case 17: return (g_pbp.nameflags & 0x4) != 0;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
      if (phrase == 5) {
        g_pbp.shotmask = 0;
        return -1;
      }
      if (phrase == 7 || phrase == 8) return g_pbp.shotmask == 0 || g_pbp.shotmask >> condition & 1;
      return -1;
    case 18:
    case 19:
    case 20:
    case 27:
      if (phrase == 27) return 1;
      if (phrase == 28) return g_pbp.caught;
      return -1;
    case 21: return g_pbp.samecity;
    case 24: return !(SPEECHFLAGS & kSpeechPlayByPlayLines);
    default: return -1;
  }
}

void PBP_NotifyCallback(int event, int condition, int value) {
  int project, phrase;
  SPCH_SplitEventId(event, &project, &phrase);
  if (phrase == 28) g_pbp.caught = true;
  switch (condition) {
    case 1: {
      int slot = value;
      if (slot >= kSpeechRosterSlots) {
        const auto& names = SPEECH_BankNames(0).names;
        slot = static_cast<int>(std::ranges::find(names, value) - names.begin());
      }
      g_pbp.lastnamed = slot;
      g_pbp.mayrepeat = !(SPEECH_NameFlags(slot, 0) & 0x8);
      g_pbp.namedeadline = MATCHGLOBALS.tick + kNameRepeat;
      g_pbp.possessions = 0;
      return;
    }
    case 2:
      if (value == 2) g_pbp.mayrepeat = false;
      return;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
      g_pbp.shotmask = -1;
      if (phrase == 5) {
        constexpr int kMasks[] = {0x4000, 0x4000, 0x4400, 0x5400, 0x1400};
        g_pbp.shotmask = kMasks[condition - 10];
      }
      return;
    case 18:
    case 19:
    case 20:
    case 27:
      if (phrase == 27) g_pbp.caught = false;
      return;
    default: return;
  }
}
