#include "game/audio/commentary/colour.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <utility>

#include "game/audio/commentary/play_by_play.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/audio/speech/phrase_queue.h"
#include "game/audio/speech/speech_banks.h"
#include "game/league/engine.h"
#include "game/league/match/match_teams.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/commentary_stats.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/random.h"
#include "game/state/replay.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "sound/speech.h"
#include "vaun/core/memory/memory.h"

int GameStatOf(int slot, int code);

namespace {

constexpr int kSlots = kCommentaryPlayers;
constexpr int kMostPending = 14;
constexpr int kSnapshots = 25;

using Said = std::array<bool, kSlots>;

struct Colour {
  int flags = 0;
  int snapshotinterval = 1;
  int snapshot = 0;
  std::array<std::array<int16_t, 2>, kSnapshots> scores = {};
  int slamclock = -1;
  // Said this period, by slot.
  Said rating, defence, rebound, shooting, three, freethrow, doubled, rank, streak;
  // By side: the team shooting remark, the rebound remark, the late free throw, the two three-point
  // team remarks, the clutch remark.
  std::array<bool, 2> teamshooting, teamrebound, latefreethrow, threefirst, threesecond, streakside;
};
Colour g_colour;

bool Gate() { return SPEECHFLAGS & kSpeechPlayByPlay && SPCH_Pending(0) < kMostPending; }
bool Stoppage() { return MATCHGLOBALS.stoppage != kLiveBall; }
int Draw() { return RAND_Next(); }
int SideOf(int slot) { return slot >= kMatchRosterSize ? 1 : 0; }
int SideWord(int slot) { return SideOf(slot) ? 5 : 0; }
int Prio(int type, int slot) { return COMMENTARY_Priority(type, SideWord(slot), 0, 1); }
bool Valid(int slot) { return slot >= 0 && slot < kSlots; }

void Say(int phrase, std::initializer_list<int32_t> words) {
  Speech_QueueWords(phrase, std::span(words.begin(), words.size()));
  SPEECH_MarkStarted();
}

const CommentaryStats* Table(int scope) {
  if (GAMESETUP.mode > kModeFranchise) return nullptr;
  switch (scope) {
    case kScopeSeason: return CommentaryStatBlocks.season;
    case kScopePlayoffs: return CommentaryStatBlocks.playoffs;
    case kScopeCareer: return CommentaryStatBlocks.all_games;
    default: return nullptr;
  }
}

const CommentaryCounter* Column(const CommentaryStats& table, int code) {
  switch (code) {
    case kColourPoints: return &table.points;
    case kColourGoals: return &table.goals;
    case kColourShots: return &table.shots;
    case kColourThrees: return &table.goals3;
    case kColourThreeShots: return &table.shots3;
    case kColourFreeThrows: return &table.free_throws;
    case kColourFreeThrowShots: return &table.free_throw_attempts;
    case kColourRebounds: return &table.rebounds;
    default: return nullptr;
  }
}

bool BoxCode(int code) {
  return (code >= kColourPoints && code <= kColourRebounds) || code == kColourBlocks ||
         code == kColourSteals || code == kColourAssists;
}

// The scope of the league's tables that suits the kind of game.
int TableScope() { return GAMESETUP.mode == kModePlayoffs ? kScopePlayoffs : kScopeSeason; }
int ScopeWord(int scope) { return scope == kScopeSeason ? 64 : scope == kScopePlayoffs ? 128 : 32; }

int PeriodScope() { return std::min<int>(MATCHGLOBALS.period, 4); }

const SEPLAYER* Player(int slot) {
  if (!Valid(slot)) return nullptr;
  return TEAMRECS[SideOf(slot)].players[slot % kMatchRosterSize];
}

int Pct(int made, int tried) { return made < 0 || tried <= 0 ? -1 : made * 100 / tried; }

constexpr int kMadeCode[] = {kColourGoals, kColourThrees, kColourFreeThrows};
constexpr int kTriedCode[] = {kColourShots, kColourThreeShots, kColourFreeThrowShots};

int Behind(int slot) {
  const int side = SideOf(slot);
  return TEAMRECS[1 - side].score - TEAMRECS[side].score;
}

// Made and attempted by the player in a scope, for 0 field goals, 1 threes.
struct Shooting {
  int made, tried, pct;
};
Shooting PlayerShooting(int slot, int kind, int scope) {
  return {ColourStat_Player(slot, kMadeCode[kind], scope),
          ColourStat_Player(slot, kTriedCode[kind], scope),
          ColourStat_PlayerPct(slot, kind, scope)};
}
Shooting TeamShooting(int side, int kind, int scope) {
  return {ColourStat_Team(side, kMadeCode[kind], scope),
          ColourStat_Team(side, kTriedCode[kind], scope), ColourStat_TeamPct(side, kind, scope)};
}

bool Mark(Said& said, int slot) {
  if (!Valid(slot) || said[slot]) return false;
  said[slot] = true;
  return true;
}

void ScoringStreakRemark(int slot, int team) {
  const int side = SideOf(slot);
  const int period = PeriodScope();
  const int ours = ColourStat_Team(side, kColourPoints, period);
  const int d = TEAMRECS[side].score - TEAMRECS[1 - side].score;
  const int pct = ColourStat_TeamPct(side, 0, kScopeGame);
  if (MATCHGLOBALS.period > 0 && std::abs(d) <= 5 && ours > 9 &&
      !(g_colour.flags & kColourClutch)) {
    g_colour.flags |= kColourClutch;
    return Say(87, {team, Prio(87, slot)});
  }
  if (d < -9 && MATCHGLOBALS.periodlength > 10800 && g_colour.snapshot > 0) {
    const auto& last = g_colour.scores[std::max(g_colour.snapshot - 1, 0)];
    if (last[side] == TEAMRECS[side].score && !g_colour.streakside[side]) {
      g_colour.streakside[side] = true;
      return Say(88, {team, Prio(88, slot)});
    }
  }
  if (ours > 7 && !g_colour.streakside[side]) {
    g_colour.streakside[side] = true;
    const bool cold = pct >= 0 && pct < 55;
    if (Draw() & 0x80 && cold) return Say(89, {team, ours, Prio(89, slot)});
    return Say(101, {team, Prio(101, slot), ours});
  }
  if (GameStatOf(slot, kColourGoals) > 9 && Mark(g_colour.streak, slot))
    Say(100, {slot, team, GameStatOf(slot, kColourGoals), Prio(100, slot)});
}

// The statistic of the rank remark for a value word: points, or rebounds for 16.
void RankRemark(int slot, int word) {
  Draw();
  const int code = word == 16 ? kColourRebounds : kColourPoints;
  if (ColourStat_RankOnTeam(slot, code, kScopeGame) > 3 || g_colour.rank[slot]) return;
  const int value = ColourStat_Player(slot, code, kScopeGame);
  const int least = 8 + (Draw() & 7) + (code == kColourPoints ? 2 : 0);
  if (value < least) return;
  g_colour.rank[slot] = true;
  Say(82, {slot, value, code == kColourRebounds ? 16 : 1, 32, Prio(82, slot)});
}

bool HotHand(int slot, int team, int shotword) {
  const int scope = kScopeSeason;
  const int games = ColourStat_Player(slot, kColourGames, scope);
  if (ColourStat_Played(slot) && ColourStat_PlayerPct(slot, 0, scope) > 59 && games > 4 &&
      ColourStat_Player(slot, kColourGoals, kScopeGame) > 9) {
    Say(90, {Prio(90, slot)});
    return true;
  }
  if (shotword == 4)
    ColourComment_ThreeRemark(slot, team, true);
  else
    ColourComment_FieldGoalRemark(slot, team, true);
  return false;
}

bool ShootingChainOpens(int slot) {
  ColourComment_ClearSideFlags();
  if (!Gate() || MATCHGLOBALS.gameclock <= 120) return false;
  g_colour.flags |= SideOf(slot) ? kColourAwayRemark : kColourHomeRemark;
  return true;
}

}  // namespace

int& ColourComment_Flags() { return g_colour.flags; }

int ColourStat_Player(int slot, int code, int scope) {
  if (!Valid(slot)) return -1;
  if (scope >= 0 && scope <= kScopeGame) {
    if (!BoxCode(code)) return -1;
    return BOXSCORE[slot].value[scope][code];
  }
  const CommentaryStats* table = Table(scope);
  if (!table) return -1;
  if (code == kColourGames) return table->games[slot];
  const CommentaryCounter* column = Column(*table, code);
  return column ? column->players[slot] : -1;
}

int ColourStat_Team(int side, int code, int scope) {
  if (side < 0 || side > 1) return -1;
  if (scope >= 0 && scope <= kScopeGame) {
    if (!BoxCode(code)) return -1;
    int sum = 0;
    for (int i = 0; i < kMatchRosterSize; ++i)
      sum += BOXSCORE[side * kMatchRosterSize + i].value[scope][code];
    return sum;
  }
  const CommentaryStats* table = Table(scope);
  if (!table) return -1;
  const CommentaryCounter* column = Column(*table, code);
  return column ? column->teams[side] : -1;
}

int ColourStat_PlayerPct(int slot, int kind, int scope) {
  if (kind < 0 || kind > 2) return -1;
  return Pct(ColourStat_Player(slot, kMadeCode[kind], scope),
             ColourStat_Player(slot, kTriedCode[kind], scope));
}

int ColourStat_TeamPct(int side, int kind, int scope) {
  if (kind < 0 || kind > 2) return -1;
  return Pct(ColourStat_Team(side, kMadeCode[kind], scope),
             ColourStat_Team(side, kTriedCode[kind], scope));
}

int ColourStat_RankOnTeam(int slot, int code, int scope) {
  const int value = ColourStat_Player(slot, code, scope);
  const int first = SideOf(slot) * kMatchRosterSize;
  int rank = 1;
  for (int other = first; other < first + kMatchRosterSize; ++other)
    if (other != slot && ColourStat_Player(other, code, scope) > value) ++rank;
  return rank;
}

// 0-2 shooting, 3 dunks, 4 steals, 5 rebounding (the mean of both), 6 blocks, and on.
int ColourStat_Rating(int slot, int rating) {
  const SEPLAYER* player = Player(slot);
  if (!player || rating < 0 || rating > 13) return 0;
  const PlayerRatings& r = player->ratings;
  if (rating == 5) return (r.OREABILITY + r.DREABILITY) / 2;
  return r[rating];
}

int ColourStat_TeamRating(int side, int rating) {
  const int first = side ? kMatchRosterSize : 0;
  if (rating != 14) {
    int sum = 0, count = 0;
    for (int slot = first; slot < first + kMatchRosterSize; ++slot) {
      const int value = ColourStat_Rating(slot, rating);
      if (value > 0) sum += value, ++count;
    }
    return count ? sum / count : 0;
  }
  // Overall: the starters count double, the end of the bench half.
  int sum = 0, weight = 0;
  for (int slot = first; slot < first + kMatchRosterSize; ++slot) {
    if (!Player(slot)) continue;
    int mean = 0;
    for (int r = 0; r <= 13; ++r)
      if (r != 5 && r != 8) mean += ColourStat_Rating(slot, r);
    mean /= 12;
    const int index = slot - first;
    const int w = index < 5 ? 4 : index >= 7 ? 1 : 2;
    sum += mean * w;
    weight += w;
  }
  return weight ? sum / weight : 0;
}

// A player has played when his minutes of the game are counted.
bool ColourStat_Played(int slot) { return Valid(slot) && BOXSCORE[slot].ticks[kBoxScoreGame] > 0; }

int GameStatOf(int slot, int code) {
  return std::max(ColourStat_Player(slot, code, kScopeGame), 0);
}

void ColourComment_Reset() {
  ColourComment_End();
  g_colour = {};
  HOOKS_State().deferredcomment = -1;
  ColourComment_ResetPeriod();
  // Without the league open there are no figures beyond this match's.
  if (GAMESETUP.mode > kModeFranchise || !engine.started) return;
  const auto block = [](const char* tag) {
    auto* stats =
        static_cast<CommentaryStats*>(MEM_alloc(tag, sizeof(CommentaryStats), MEM_defaultflags));
    if (stats) *stats = {};
    return stats;
  };
  CommentaryStatBlocks.season = block("colourcomment stats 1");
  CommentaryStatBlocks.playoffs = block("colourcomment stats 2");
  CommentaryStatBlocks.all_games = block("colourcomment stats 3");
  if (CommentaryStatBlocks.season && CommentaryStatBlocks.playoffs &&
      CommentaryStatBlocks.all_games)
    se_load_match_stats();
}

void ColourComment_ResetPeriod() {
  g_colour.snapshotinterval = std::max(MATCHGLOBALS.periodlength / 5, 1);
  for (Said* said :
       {&g_colour.rating, &g_colour.defence, &g_colour.rebound, &g_colour.shooting, &g_colour.three,
        &g_colour.freethrow, &g_colour.doubled, &g_colour.rank, &g_colour.streak})
    said->fill(false);
  for (std::array<bool, 2>* side :
       {&g_colour.teamshooting, &g_colour.teamrebound, &g_colour.latefreethrow,
        &g_colour.threefirst, &g_colour.threesecond, &g_colour.streakside})
    side->fill(false);
  g_colour.slamclock = -1;
  g_colour.flags &= ~(kColourFreeThrow | kColourLeader | kColourClutch);
}

void ColourComment_End() {
  MEM_free(std::exchange(CommentaryStatBlocks.season, nullptr));
  MEM_free(std::exchange(CommentaryStatBlocks.playoffs, nullptr));
  MEM_free(std::exchange(CommentaryStatBlocks.all_games, nullptr));
}

void ColourComment_MarkSlam() { g_colour.slamclock = MATCHGLOBALS.gameclock; }

void ColourComment_Snapshot() {
  if (g_colour.snapshotinterval <= 1 || MATCHGLOBALS.gameclock % g_colour.snapshotinterval) return;
  auto& slot = g_colour.scores[g_colour.snapshot];
  slot = {TEAMRECS[0].score, TEAMRECS[1].score};
  if (g_colour.snapshot < kSnapshots - 1) ++g_colour.snapshot;
}

void ColourComment_ClearSideFlags() {
  g_colour.flags &= ~(kColourStoppageRemark | kColourHomeRemark | kColourAwayRemark);
}

int ColourComment_DoubleCheck(int slot, int event) {
  if (!Valid(slot) || !Gate()) return 0;
  const int points = GameStatOf(slot, kColourPoints);
  const int values[] = {points, GameStatOf(slot, kColourAssists), GameStatOf(slot, kColourSteals),
                        GameStatOf(slot, kColourBlocks), GameStatOf(slot, kColourRebounds)};
  const int count = static_cast<int>(std::ranges::count_if(values, [](int v) { return v >= 10; }));
  int value = 0;
  switch (event) {
    case 1: value = points; break;
    case 2: value = values[1]; break;
    case 4: value = values[2]; break;
    case 8: value = values[3]; break;
    case 16: value = values[4]; break;
    default: return 0;
  }
  const bool three = CURRENTBALL->scorestate == kScoreThree;
  const bool exact = value == 10 || (event == 1 && value == 11 && (!Stoppage() || three)) ||
                     (event == 1 && value == 12 && three);
  if (!exact || (count != 2 && count != 3) || !Mark(g_colour.doubled, slot)) return 0;
  Say(76, {slot, 1, event, count == 2 ? 1 : 2, Prio(76, slot)});
  return 1;
}

void ColourComment_OnEvent(int slot, int kind) {
  HOOKS_State().deferredcomment = -1;
  if (!Valid(slot) || !Gate()) return;
  const int a = Draw() & 255;
  if (REPLAYDATA.transport & kReplayActive) return;
  if (kind == 0 || kind == 1 || kind == 5) return;
  const int period = MATCHGLOBALS.period;
  int b = period == 0 ? 212 : period == 1 ? 168 : 128;
  int rating = kind, limit = 80;
  switch (kind) {
    case 3:
    case 4:
      if (std::exchange(g_colour.rebound[slot], true)) return;
      limit = 74;
      break;
    case 6:
    case 7:
      if (a > 220)
        rating = 11, limit = 84;
      else
        limit = kind == 6 ? 62 : 74;
      break;
    case 8:
      if (a > 191)
        rating = 12, limit = 85;
      else if (a > 168)
        rating = 10, limit = 82;
      else
        limit = 94;
      break;
    case 13:
      limit = 84;
      b = 1;
      break;
    default: break;
  }
  if (ColourStat_Rating(slot, rating) <= limit || a >= b + 100 || g_colour.rating[slot]) return;
  g_colour.rating[slot] = true;
  Say(132, {slot, 1 << (rating & 31), Prio(132, slot)});
}

void ColourComment_OnPass() {
  if (g_colour.flags & kColourTeamsCompared) return;
  const bool early =
      MATCHGLOBALS.period == 0 && MATCHGLOBALS.periodstart - MATCHGLOBALS.gameclock < 7200;
  if (!early) {
    g_colour.flags |= kColourTeamsCompared;
    return;
  }
  if (!Gate()) return;
  g_colour.flags |= kColourTeamsCompared;
  // Even, home ahead or away ahead by the overall rating, else by the rebounding.
  const auto compare = [](int rating, int even, int home_better, int away_better) {
    const int gap = ColourStat_TeamRating(0, rating) - ColourStat_TeamRating(1, rating);
    return std::abs(gap) <= 4 ? even : gap >= 8 ? home_better : gap <= -8 ? away_better : 0;
  };
  int word = compare(14, 32, 8, 16);
  if (!word) word = compare(5, 4, 1, 2);
  if (word) Say(133, {PBP_TeamSpeechId(0), word, COMMENTARY_Priority(133, 0, 0, 1)});
}

void ColourComment_FieldGoalRemark(int slot, int team, bool made) {
  HOOKS_State().deferredcomment = slot << 8;
  if (Stoppage() || !Valid(slot)) return;
  const int draw = Draw();
  const bool tables = GAMESETUP.mode >= kModeSeason && GAMESETUP.mode <= kModeFranchise;
  const int scope = (draw & 255) >= 169 && tables ? TableScope() : kScopeGame;
  const int word = ScopeWord(scope);
  const Shooting shots = PlayerShooting(slot, 0, scope);
  const int points = ColourStat_Player(slot, kColourPoints, scope);
  const int rating = ColourStat_Rating(slot, 0);
  if (made && !g_colour.shooting[slot]) {
    const bool hot = shots.tried >= 10 && shots.pct >= 65;
    if (hot && !(draw & 0x80)) {
      g_colour.shooting[slot] = true;
      return Say(83, {slot, shots.pct, 1, word, Prio(83, slot)});
    }
    if (hot || (shots.tried >= 4 && shots.pct == 50 && rating >= 74)) {
      g_colour.shooting[slot] = true;
      return Say(91, {slot, points, hot ? rating > 73 : 1, 1, word, Prio(91, slot)});
    }
  }
  if (made) {
    const int side = SideOf(slot);
    const Shooting team_shots = TeamShooting(side, 0, scope);
    if (team_shots.tried > 15 && team_shots.pct > 64 && !g_colour.teamshooting[side]) {
      g_colour.teamshooting[side] = true;
      Say(84, {team, team_shots.pct, 1, word, Prio(84, slot)});
    }
    return;
  }
  if (g_colour.shooting[slot] || shots.tried < 10 || shots.pct > 30) return;
  g_colour.shooting[slot] = true;
  if (draw & 0x80)
    Say(107, {slot, points, 1, word, Prio(107, slot)});
  else
    Say(125, {slot, shots.pct, 1, word, Prio(125, slot)});
}

void ColourComment_ThreeRemark(int slot, int team, bool made) {
  HOOKS_State().deferredcomment = slot << 8 | 1;
  if (Stoppage() || (!made && MATCHGLOBALS.gameclock == 0) || !Valid(slot)) return;
  const int r = Draw();
  const int side = SideOf(slot);
  const Shooting mine = PlayerShooting(slot, 1, kScopeGame);
  const Shooting ours = TeamShooting(side, 1, kScopeGame);
  const int prio = Prio(made ? 105 : 120, slot);
  if ((r & 255) < 129 || g_colour.three[slot]) {
    if (made && ours.tried >= 10) {
      if (r & 0x80 || ours.pct < 51 || g_colour.threefirst[side]) {
        if (!g_colour.threesecond[side]) Say(124, {team, ours.made * 3, 32, 32, prio});
        g_colour.threesecond[side] = true;
      } else {
        Say(105, {team, ours.pct, 32, 32, prio});
        g_colour.threefirst[side] = true;
      }
    } else if (!made && ours.tried >= 11 && ours.pct < 25) {
      if (r & 0x80 || g_colour.threefirst[side]) {
        if (!g_colour.threesecond[side]) Say(6, {team, ours.made * 3, 32, 32, prio});
        g_colour.threesecond[side] = true;
      } else {
        Say(120, {slot, ours.pct, 32, 32, prio});
        g_colour.threefirst[side] = true;
      }
    }
    return;
  }
  const int rating = ColourStat_Rating(slot, 1);
  if (made && ((mine.tried >= 6 && mine.pct >= 51) ||
               (rating >= 80 && mine.tried >= 4 && mine.pct >= 40))) {
    g_colour.three[slot] = true;
    Say(75, {slot, mine.made * 3, rating >= 80 ? 2 : 0, 32, 32, prio});
  } else if (!made && mine.tried >= 6 && mine.pct < 25) {
    g_colour.three[slot] = true;
    Say(78, {slot, mine.made * 3, 32, 32, prio});
  }
}

void ColourComment_OnAfterBasket(int slot, int team, int shotword) {
  if (!ShootingChainOpens(slot)) return;
  if (ColourComment_DoubleCheck(slot, 1)) return;
  Draw();
  if (shotword == 4)
    ColourComment_ThreeRemark(slot, team, true);
  else
    ColourComment_FieldGoalRemark(slot, team, true);
  ScoringStreakRemark(slot, team);
  // The leader remark waits for a rule of whom it names; the rank remark stands in.
  if (!HotHand(slot, team, shotword)) RankRemark(slot, 1);
}

void ColourComment_OnShotResult(int slot, int team, int shotword) {
  if (!ShootingChainOpens(slot)) return;
  if (!Stoppage()) g_colour.flags |= kColourStoppageRemark;
  if (shotword == 4)
    ColourComment_ThreeRemark(slot, team, false);
  else
    ColourComment_FieldGoalRemark(slot, team, false);
  ScoringStreakRemark(slot, team);
}

void ColourComment_OnBlockSteal(int slot, int team, bool block) {
  if (!Valid(slot) || ColourComment_DoubleCheck(slot, block ? 8 : 4)) return;
  const int holder = CURRENTBALL->holder;
  if (holder < 0 || holder >= kPlayersOnCourt || !ACTOR_Object(holder)) return;
  const int x = ACTOR_Object(holder)->pos[0];
  const int target = TEAMRECS[holder >= 5].direction;
  if ((x >= 0) == (target >= 0)) return;
  const int side = SideOf(slot);
  const int scope = PeriodScope();
  const int count = ColourStat_Team(side, block ? kColourBlocks : kColourSteals, scope);
  const int ours = ColourStat_Team(side, kColourPoints, scope);
  const int theirs = ColourStat_Team(1 - side, kColourPoints, scope);
  if (count < 3 || ours < theirs || !Gate() || !Mark(g_colour.defence, slot)) return;
  Say(110, {team, Prio(110, slot)});
}

void ColourComment_OnRebound(int slot, int team, bool offensive) {
  if (g_colour.flags & kColourFreeThrow) {
    g_colour.flags &= ~kColourFreeThrow;
    return;
  }
  if (!Valid(slot) || ColourComment_DoubleCheck(slot, 16) || !Gate()) return;
  const int side = SideOf(slot);
  const int rebounds = GameStatOf(slot, kColourRebounds);
  if (!g_colour.rebound[slot] && rebounds >= 12 && Behind(slot) <= 5) {
    g_colour.rebound[slot] = true;
    return Say(103,
               {slot, rebounds, ColourStat_Rating(slot, 5) > 73 ? 32 : 0, 16, 32, Prio(103, slot)});
  }
  if (g_colour.teamrebound[side]) return;
  const int a = g_colour.flags & kColourHomeRemark ? 1 : 0;
  const int b = !(g_colour.flags & kColourHomeRemark) && g_colour.flags & kColourAwayRemark ? 1 : 0;
  const int side_a = ColourStat_Team(a, kColourRebounds, kScopeGame);
  const int side_b = ColourStat_Team(b, kColourRebounds, kScopeGame);
  if (g_colour.flags & kColourStoppageRemark && offensive && side_b - side_a <= 10) {
    g_colour.teamrebound[side] = true;
    return Say(104, {team, side_a, 16, 32, COMMENTARY_Priority(104, side ? 0 : 5, 0, 1)});
  }
  const int ours = ColourStat_Team(side, kColourRebounds, kScopeGame);
  if (ours >= 20 && Behind(slot) <= 5) {
    g_colour.teamrebound[side] = true;
    Say(102, {team, ours, 16, 32, Prio(102, slot)});
  }
}

void ColourComment_OnFreeThrow(int slot, int team, int kind) {
  if (!Valid(slot)) return;
  const int left = MATCHGLOBALS.freethrow.count - MATCHGLOBALS.freethrow.shot;
  if (kind == 1 && left < 1) HOOKS_State().deferredcomment = slot << 8 | 2;
  if (left <= 1) g_colour.flags |= kColourFreeThrow;
  if (!Gate()) return;
  const int side = SideOf(slot);
  const int d = TEAMRECS[side].score - TEAMRECS[1 - side].score;
  if (kind == 0 && left <= 1 && MATCHGLOBALS.period >= 3 && MATCHGLOBALS.gameclock < 10800 &&
      d <= 0 && d >= -4 && !g_colour.latefreethrow[side]) {
    g_colour.latefreethrow[side] = true;
    return Say(95, {slot, team, COMMENTARY_Priority(95, SideWord(slot), 0, 1)});
  }
  if (kind == 0) return;
  const Shooting game = PlayerShooting(slot, 2, kScopeGame);
  const bool missed = kind == 2;
  if (missed && game.made > 3 && game.tried == game.made + 1) return Say(114, {Prio(114, slot)});
  const int rating = ColourStat_Rating(slot, 2);
  if (game.pct > 89 && ((!missed && game.tried > 5) || (rating > 75 && game.tried > 2)) &&
      Mark(g_colour.freethrow, slot))
    return Say(96, {slot, game.pct, 1, 32, Prio(96, slot)});
  if (missed && game.pct <= 50 && game.tried > 2)
    return Say(108, {slot, game.pct, 1, Prio(108, slot)});
  const bool tables = GAMESETUP.mode >= kModeSeason && GAMESETUP.mode <= kModeFranchise;
  const int scope = tables && Draw() & 1 ? TableScope() : kScopeGame;
  const Shooting shots = PlayerShooting(slot, 2, scope);
  if (shots.tried < 6) return;
  if (!missed && shots.pct >= 80)
    Say(123, {slot, shots.pct, 1, ScopeWord(scope), Prio(123, slot)});
  else if (missed && shots.pct >= 0 && shots.pct <= 35)
    Say(122, {slot, shots.pct, 1, ScopeWord(scope), Prio(122, slot)});
}

void ColourComment_OnReplay(int kind, int slot, int shotclass, int resultkind) {
  g_colour.flags |= kColourReplay;
  if (!Gate()) return;
  if (kind == 0) return Say(127, {COMMENTARY_Priority(127, 0, 0, 1)});
  if (kind == 1 && g_colour.slamclock >= 0 && Valid(slot)) {
    g_colour.slamclock = -1;
    Say(128, {slot, shotclass, resultkind, 8, Prio(128, slot)});
  }
}
