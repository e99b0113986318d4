#include "game/ingame/overlay/overlay_captions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/audio/sound_manager.h"
#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/text_table.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_graphics.h"
#include "game/ingame/overlay/overlay_moments.h"
#include "game/ingame/overlay/overlay_parts.h"
#include "game/ingame/overlay/overlay_school.h"
#include "game/ingame/overlay/overlay_scorebar.h"
#include "game/match/box_score.h"
#include "game/state/actor.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "game/state/samples.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "vaun/font/game_font.h"

namespace {

constexpr int kRow = kOverlayRowHeight;
constexpr int kTitleAt = kOverlayTitleAt;
constexpr int kNameGap = kOverlayTextGap;
constexpr int kStripHigh = 3;  // the strip under a single-row caption
constexpr int kStripStyle = 6;
constexpr int kScoreStyle = 1;
constexpr int kCallStyle = 3;
constexpr int kDroughtTicks = 5400;
constexpr int kTicksPerMinute = 3600;
constexpr int kAwaySide = 5;
constexpr int kFirstSpecialTeam = 3;
constexpr int kAwayLogo = -3, kHomeLogo = -1;

// The handler values of a team statistic panel: each side's first and second figure.
enum { kHomeFirst, kHomeSecond, kAwayFirst, kAwaySecond };

enum StatColumns {
  kTotal,    // one figure, at the right
  kSplit,    // two figures: defensive and offensive rebounds
  kPair,     // made and attempted, at the right
  kPercent,  // made and attempted at the left, the share at the right
};

struct TeamStat {
  const char* title;
  int code1, code2;  // -1 for none; the bench points have neither
  StatColumns columns;
};

// Rows 14-24; 10-13 show nothing.
constexpr TeamStat kTeamStats[] = {
    {"GLOBALTXT_BLOCKS", kStatBlocks, -1, kTotal},
    {"GLOBALTXT_STEALS", kStatSteals, -1, kTotal},
    {"GLOBALTXT_REBOUNDS", kStatDefensiveRebounds, kStatOffensiveRebounds, kSplit},
    {"GLOBALTXT_TURNOVERS", kStatTurnovers, -1, kTotal},
    {"GLOBALTXT_FIELD_GOALS", kStatFieldGoalsMade, kStatFieldGoalsAttempted, kPair},
    {"GLOBALTXT_FIELD_GOALS", kStatFieldGoalsMade, kStatFieldGoalsAttempted, kPercent},
    {"GLOBALTXT_FREE_THROWS", kStatFreeThrowsMade, kStatFreeThrowsAttempted, kPair},
    {"GLOBALTXT_FREE_THROWS", kStatFreeThrowsMade, kStatFreeThrowsAttempted, kPercent},
    {"GLOBALTXT_THREE_POINTERS", kStatThreesMade, kStatThreesAttempted, kPair},
    {"GLOBALTXT_THREE_POINTERS", kStatThreesMade, kStatThreesAttempted, kPercent},
    {"GLOBALTXT_BENCH_SCORING", -1, -1, kTotal},
};
constexpr int kFirstTeamStat = 14;

const TeamStat* TeamStatOf(int id) {
  const int index = id - kFirstTeamStat;
  return index >= 0 && index < static_cast<int>(std::size(kTeamStats)) ? &kTeamStats[index]
                                                                       : nullptr;
}

int Percent(int made, int attempted) { return OVERLAY_Percent(made, attempted); }

int Width(const char* text) { return OVERLAY_TextWidth(text); }

void Title(int x, int y, const char* text, int align = kOverlayAlignLeft) {
  OVERLAY_Title(x, y, text, align);
}

void Body(int x, int y, const char* text, int align = kOverlayAlignLeft, bool light = false) {
  OVERLAY_Body(x, y, text, align, light);
}

// The actor of an on-court slot, 0-4 home and 5-9 away.
const ACTOR* Player(int slot) { return OVERLAY_Player(slot); }
bool IsAway(int slot) { return slot >= kAwaySide; }
int LogoOfSide(bool away) { return away ? kAwayLogo : kHomeLogo; }

int GameValue(const ACTOR& player, int code) { return OVERLAY_GameValue(player, code); }

void NumberAndName(const ACTOR* player, std::span<char> out) { OVERLAY_NumberAndName(player, out); }

const SETEAM& TeamOf(bool away) { return away ? MATCHSETUP.away_team : MATCHSETUP.home_team; }

// The second name of a side's team row.
const char* SecondName(bool away) { return TeamOf(away).CITYNAME; }

// Draws a caption's head with its title, and the small logo or a side's under its left end.
void Head(int x, int y, int width, const char* title) {
  OVERLAY_DrawHeaderBar(x, y, width);
  Title(x + kTitleAt, y, title);
}

int Begin(Overlay* m, int* x, int* y) { return OVERLAY_BeginCaption(m, x, y); }

void FormatValue(int value, std::span<char> out) {
  out[0] = '\0';
  if (value >= 0) TEXT_Format(out, "%d", value);
}

void FormatPairOrNothing(int made, int attempted, std::span<char> out) {
  out[0] = '\0';
  if (made >= 0 && attempted >= 0 && !(made & 0x8000) && !(attempted & 0x8000))
    OVERLAY_FormatPair(made, attempted, 10, out);
}

void Hide(Overlay* m) {
  m->visible = 0;
  m->hold = 0;
}

}  // namespace

int OVERLAY_BeginCaption(Overlay* m, int* x, int* y) {
  if (!m->visible || !OVERLAY_BeginDraw(m)) return 0;
  OVERLAY_Origin(m, x, y);
  return 1;
}

void OVERLAY_Title(int x, int y, const char* text, int align, int height) {
  OVERLAY_SelectFont(kOverlayTitleFont);
  const int row = height ? height : OVERLAY_HeaderBarHeight();
  FONT_SetColour(kOverlayTitleColour);
  OVERLAY_DrawText(x, y + ((row - FONT_Height(kFontCurrent)) >> 1), text, align);
}

void OVERLAY_Body(int x, int y, const char* text, int align, bool light) {
  OVERLAY_SelectFont(kOverlayBodyFont);
  FONT_SetColour(light ? kOverlayTitleColour : kOverlayBodyColour);
  OVERLAY_DrawText(x, y + ((kRow - FONT_Height(kFontCurrent)) >> 1), text, align);
}

int OVERLAY_TextWidth(const char* text) { return FONT_TextWidth(kFontCurrent, text); }

const ACTOR* OVERLAY_Player(int slot) {
  return slot >= 0 && slot < 10 ? ACTOR_Object(slot) : nullptr;
}

namespace {

void FormatNumberAndName(int number, const char* name, std::span<char> out) {
  if (number < 0)
    TEXT_Format(out, "%02d %s", 0, name);
  else
    TEXT_Format(out, "%d %s", number, name);
}

// A substitution names its players by their places on the side's roster: the one who comes on
// has no actor yet, and the one who goes off has just handed his over.
void RosterNumberAndName(bool away, int roster, std::span<char> out) {
  out[0] = '\0';
  const MatchSide& side = away ? MATCHSETUP.away : MATCHSETUP.home;
  if (roster < 0 || roster >= std::min<int>(side.player_count, kMatchRosterSize)) return;
  const SEPLAYER& player = side.players[roster];
  FormatNumberAndName(player.NUMBER, player.NAME, out);
}

}  // namespace

void OVERLAY_NumberAndName(const ACTOR* player, std::span<char> out) {
  if (out.empty()) return;
  out[0] = '\0';
  if (player) FormatNumberAndName(player->number, player->name, out);
}

int OVERLAY_GameValue(const ACTOR& player, int code) {
  return STAT_GetPlayerValue(code, kBoxScoreGame,
                             player.side * kMatchRosterSize + player.rosterslot);
}

int OVERLAY_Percent(int made, int attempted) { return attempted > 0 ? made * 100 / attempted : 0; }

void OVERLAY_TeamName(int kind, bool away, std::span<char> out) {
  if (out.empty()) return;
  if (GAMESETUP.oneonone) {
    const char* name = away ? OVERLAYSCOREBARDATA.away : OVERLAYSCOREBARDATA.home;
    const size_t n = std::strlen(name);
    const bool plain = feglobal.language != kEnglish || (n > 0 && name[n - 1] == 's');
    if (plain)
      TEXT_Format(out, "%s", name);
    else
      TEXT_Format(out, "%s'%c", name, 's');
    return;
  }
  const SETEAM& team = TeamOf(away);
  TEXT_Format(out, "%s", kind == 1 || kind == 2 || kind == 6 ? team.CITYNAME : team.TEAMNAME);
}

void OVERLAY_InitTeamStat(Overlay* m) {
  const TeamStat* stat = TeamStatOf(m->id);
  std::fill(std::begin(m->values), std::end(m->values), -1);
  if (!stat) return;
  if (stat->code1 < 0) {
    m->values[kHomeSecond] = TEAMRECS[0].benchpoints;
    m->values[kAwaySecond] = TEAMRECS[1].benchpoints;
    return;
  }
  for (int side = 0; side < 2; ++side) {
    int first = 0, second = 0;
    STAT_TeamTotals(side, kBoxScoreGame, stat->code1, &first, stat->code2,
                    stat->code2 >= 0 ? &second : nullptr);
    const int at = side ? kAwayFirst : kHomeFirst;
    if (stat->columns == kTotal) {
      m->values[at + 1] = first;
    } else {
      m->values[at] = first;
      m->values[at + 1] = second;
    }
  }
}

void OVERLAY_DrawTeamStat(Overlay* m) {
  int x, y;
  if (!Begin(m, &x, &y)) return;
  const TeamStat* stat = TeamStatOf(m->id);
  if (!stat) return;
  Head(x, y, 361, TEXT_Get(stat->title));
  const int head = OVERLAY_HeaderBarHeight();
  if (stat->columns == kSplit) {
    OVERLAY_SelectFont(kOverlayCaptionFont);
    FONT_SetColour(kOverlayTitleColour);
    OVERLAY_DrawText(x + 263, y + 4, TEXT_Get("GLOBALTXT_DEFENSE_ABBREV"), kOverlayAlignCentre);
    OVERLAY_DrawText(x + 343, y + 4, TEXT_Get("GLOBALTXT_OFFENSE_ABBREV"), kOverlayAlignCentre);
  }
  const int logo = OVERLAY_LogoWidth(kOverlayMakerLogo);
  // The away side first.
  for (int row = 0; row < 2; ++row) {
    const bool away = row == 0;
    const int top = y + head + row * kRow;
    const int first = m->values[away ? kAwayFirst : kHomeFirst];
    const int second = m->values[away ? kAwaySecond : kHomeSecond];
    OVERLAY_DrawBodyBar(x + kTitleAt, x + 367, top, kRow);
    Body(x + logo + kNameGap, top, SecondName(away));
    char left[16] = "", right[16] = "";
    switch (stat->columns) {
      case kTotal: FormatValue(second, right); break;
      case kSplit:
        FormatValue(first, left);
        FormatValue(second, right);
        break;
      case kPair: FormatPairOrNothing(first, second, right); break;
      case kPercent:
        FormatPairOrNothing(first, second, left);
        if (left[0]) TEXT_Format(right, "%d%%", Percent(first, second));
        break;
    }
    Body(x + 263, top, left, kOverlayAlignCentre);
    Body(x + 343, top, right,
         stat->columns == kPercent || stat->columns == kPair ? kOverlayAlignCentre
                                                             : kOverlayAlignRight);
  }
  OVERLAY_DrawLogo(kOverlayMakerLogo, x, y + head);
  OVERLAY_EndDraw();
}

void OVERLAY_InitPlayerCaption(Overlay* m) {
  const ACTOR* player = Player(m->value);
  if (!player) return Hide(m);
  NumberAndName(player, m->texts[0]);
  const int made = GameValue(*player, kStatFreeThrowsMade);
  const int attempted = GameValue(*player, kStatFreeThrowsAttempted);
  const SEPLAYER& record = (IsAway(m->value) ? MATCHSETUP.away : MATCHSETUP.home)
                               .players[std::clamp<int>(player->rosterslot, 0, 11)];
  switch (m->id) {
    case 25:
      TEXT_Format(m->text, TEXT_Get("GLOBALTXT_FREE_THROWS_ddd"), made, attempted,
                  Percent(made, attempted));
      break;
    case 26: {
      const int year = 1998;
      TEXT_Format(m->text, TEXT_Get("GLOBALTXT_d/d_FG_d_FT_d"), year, (year + 1) % 100,
                  Percent(record.stats.FGMADE, record.stats.FGATTEMPTS),
                  Percent(record.stats.FTMADE, record.stats.FTATTEMPTS));
      break;
    }
    case 27: {
      char school[kOverlayTextSize];
      OVERLAY_SchoolOf(record, school);
      if (record.YEARSEXP == 0)
        TEXT_Format(m->text, TEXT_Get("GLOBALTXT_s_ROOKIE"), school);
      else
        TEXT_Format(m->text, TEXT_Get("GLOBALTXT_s_YEARS_PRO_d"), school, record.YEARSEXP);
      // Too long beside the logo: the school alone.
      OVERLAY_SelectFont(kOverlayBodyFont);
      if (Width(m->text) > 320 - OVERLAY_LogoWidth(LogoOfSide(IsAway(m->value))))
        TEXT_Format(m->text, "%s", school);
      break;
    }
    case 28: {
      m->values[0] = GameValue(*player, kStatFouls);
      int team = 0;
      STAT_TeamTotals(IsAway(m->value), kBoxScoreGame, kStatTeamFouls, &team, -1, nullptr);
      m->values[1] = team;
      m->values[2] = TEAMRECS[IsAway(m->value) ? 1 : 0].foulmark;
      const int kind = MATCHGLOBALS.stoppagekind;
      if (kind == kRulingFouledOut || kind == kRulingInjuredForQuarter) return Hide(m);
      if (kind == kRulingTechnical)
        TEXT_Format(m->text, TEXT_Get("GLOBALTXT_TECHNICAL_FOUL"), m->values[0]);
      else if (m->values[0] < 2)
        TEXT_Format(m->text, "%s", TEXT_Get("GLOBALTXT_1_PERSONAL_FOUL"));
      else
        TEXT_Format(m->text, TEXT_Get("GLOBALTXT_d_PERSONAL_FOULS"), m->values[0]);
      break;
    }
    default: TEXT_Format(m->text, "%s", TEXT_Get("GLOBALTXT_TOP_SCORER"));
  }
}

void OVERLAY_PenaltyLine(int fouls, int mark, std::span<char> out) {
  const int limit = MATCHGLOBALS.period >= kOvertimePeriod ? 4 : 5;
  if (mark && fouls < mark) {
    const int to_give = mark - fouls - 1;
    if (to_give == 1)
      TEXT_Format(out, "%s", TEXT_Get("GLOBALTXT_1_TO_GIVE"));
    else
      TEXT_Format(out, TEXT_Get("GLOBALTXT_TO_GIVE_d"), to_give);
  } else if (mark || fouls >= limit)
    TEXT_Format(out, "%s", TEXT_Get("GLOBALTXT_PENALTY_SITUATION"));
  else if (fouls == 1)
    TEXT_Format(out, "%s", TEXT_Get("GLOBALTXT_1_TEAM"));
  else
    TEXT_Format(out, TEXT_Get("GLOBALTXT_d_TEAM"), fouls);
}

void OVERLAY_DrawPlayerCaption(Overlay* m) {
  int x, y;
  if (!Begin(m, &x, &y)) return;
  const bool away = IsAway(m->value);
  const int logo_code = LogoOfSide(away);
  const int logo = OVERLAY_LogoWidth(logo_code);
  const int head = OVERLAY_HeaderBarHeight();
  Head(x, y, 314, m->texts[0]);
  OVERLAY_DrawBodyBar(x + logo, x + 320, y + head, kRow);
  Body(x + logo + kNameGap, y + head, m->text);
  if (m->id == 28) {
    char penalty[kOverlayTextSize];
    OVERLAY_PenaltyLine(m->values[1], m->values[2], penalty);
    OVERLAY_DrawBodyBar(x + logo, x + 320, y + head + kRow, kRow);
    Body(x + 314, y + head + kRow, penalty, kOverlayAlignRight);
  }
  OVERLAY_DrawLogo(logo_code, x, y + head);
  OVERLAY_EndDraw();
}

void OVERLAY_DrawSubstitution(Overlay* m) {
  OVERLAYSTATUS.pendingincoming = m->values[0];
  OVERLAYSTATUS.pendingoutgoing = m->values[1];
  OVERLAYSTATUS.pendingside = m->values[2];
  int x, y;
  if (!Begin(m, &x, &y)) return;
  const bool away = m->values[2] == MATCHSETUP.away_team.TEAMNUM &&
                    MATCHSETUP.away_team.TEAMNUM != MATCHSETUP.home_team.TEAMNUM;
  // The three lines stay in the message as they were last drawn.
  char name[kOverlayTextSize], outgoing[kOverlayTextSize];
  char(&title)[kOverlayTextSize] = m->texts[0];
  char(&incoming)[kOverlayTextSize] = m->texts[1];
  char(&line)[kOverlayTextSize] = m->texts[2];
  OVERLAY_TeamName(0, away, name);
  TEXT_Format(title, TEXT_Get("GLOBALTXT_s_SUBSTITUTE"), name);
  RosterNumberAndName(away, m->values[0], incoming);
  RosterNumberAndName(away, m->values[1], outgoing);
  const int logo_code = LogoOfSide(away);
  const int logo = OVERLAY_LogoWidth(logo_code);
  const int head = OVERLAY_HeaderBarHeight();
  Head(x, y, 381, title);
  OVERLAY_DrawBodyBar(x + logo, x + 387, y + head, kRow);
  OVERLAY_DrawBodyBar(x + logo, x + 387, y + head + kRow, kRow);
  Body(x + logo + kNameGap, y + head, incoming);
  TEXT_Format(line, "%s %s", TEXT_Get("GLOBALTXT_FOR"), outgoing);
  Body(x + logo + kNameGap, y + head + kRow, line);
  OVERLAY_DrawLogo(logo_code, x, y + head);
  OVERLAY_EndDraw();
}

void OVERLAY_InitArena(Overlay* m) {
  const SETEAM& home = MATCHSETUP.home_team;
  if (home.TEAMCODE >= kFirstSpecialTeam) return Hide(m);
  TEXT_Format(m->texts[0], "%s", TEXT_Get("GLOBALTXT_ZUNO_FROM"));
  TEXT_Format(m->text, "%s, %s", home.location.CITY, home.location.STATE);
  m->value = kHomeLogo;
}

void OVERLAY_InitScorePanel(Overlay* m) {
  if (GAMESETUP.oneonone) {
    TEXT_Format(m->text, "%s", TEXT_Get("GLOBALTXT_ONE_OVL_NEED2"));
    return;
  }
  TEXT_Format(m->text, "%s", OVERLAY_PeriodName());
}

void OVERLAY_DrawScorePanel(Overlay* m) {
  int x, y;
  if (!Begin(m, &x, &y)) return;
  const bool one = GAMESETUP.oneonone != 0;
  const int head = OVERLAY_HeaderBarHeight();
  const int logo = OVERLAY_LogoWidth(kOverlayMakerLogo);
  Head(x, y, one ? 264 : 314, TEXT_Get("GLOBALTXT_SCORE"));
  for (int row = 0; row < 2; ++row) {
    const bool away = row == 0;
    const int top = y + head + row * kRow;
    OVERLAY_DrawBodyBar(x + logo, x + 320, top, kRow);
    Body(x + logo + kNameGap, top,
         one ? (away ? OVERLAYSCOREBARDATA.away : OVERLAYSCOREBARDATA.home) : SecondName(away));
    if (!one) OVERLAY_DrawBox(x + 270, top, x + 320, top + kRow, kScoreStyle, true);
    char score[8];
    TEXT_Format(score, "%3d", TEAMRECS[away ? 1 : 0].score);
    if (one)
      Body(x + 259, top, score, kOverlayAlignRight);
    else
      OVERLAY_Title(x + 314, top, score, kOverlayAlignRight, kRow);
  }
  if (one && OVERLAY_IsOneOnOneClose()) {
    const int top = y + head + 2 * kRow;
    OVERLAY_DrawBox(x + logo, top, x + 264, top + kRow, kCallStyle, true);
    Body(x + (logo + 264) / 2, top, m->text, kOverlayAlignCentre, /*light=*/true);
  }
  OVERLAY_DrawLogo(kOverlayMakerLogo, x, y + head);
  OVERLAY_EndDraw();
}

void OVERLAY_InitRun(Overlay* m) {
  for (const int side : {0, 1}) {
    TEAMREC& team = TEAMRECS[side];
    if ((team.run & kRunShown) || team.run < OVERLAYSTATUS.runthreshold) continue;
    char name[kOverlayTextSize];
    OVERLAY_TeamName(0, side == 1, name);
    TEXT_Format(m->text, TEXT_Get("GLOBALTXT_s_ON_d_-_d_SCORING_RUN"), name, team.run,
                TEAMRECS[1 - side].run & ~kRunShown);
    TEXT_Format(m->texts[0], "%s", TEXT_Get("GLOBALTXT_SCORING_RUN"));
    m->value = side ? kAwayLogo : kHomeLogo;
    team.run |= kRunShown;
    OVERLAYSTATUS.runthreshold = 32767;
    return;
  }
  Hide(m);
}

void OVERLAY_InitDrought(Overlay* m) {
  if (RAND_Next() & 0x30) return Hide(m);
  for (const int side : {0, 1}) {
    TEAMREC& team = TEAMRECS[side];
    if (team.lastscore & kDroughtShown) continue;
    const int64_t ticks = static_cast<int64_t>(team.lastscore) - MATCHGLOBALS.gameclock;
    if (ticks < kDroughtTicks) continue;
    char name[kOverlayTextSize];
    OVERLAY_TeamName(0, side == 1, name);
    TEXT_Format(m->texts[0], "%s", name);
    TEXT_Format(m->text, TEXT_Get("GLOBALTXT_NO_POINTS_IN_LAST_dd"),
                static_cast<int>(ticks / kTicksPerMinute),
                static_cast<int>((ticks % kTicksPerMinute) / 60));
    m->value = side ? kAwayLogo : kHomeLogo;
    team.lastscore |= kDroughtShown;
    return;
  }
  Hide(m);
}

void OVERLAY_DrawStrip(Overlay* m) {
  int x, y;
  if (!Begin(m, &x, &y)) return;
  const int logo = OVERLAY_LogoWidth(m->value);
  const int head = OVERLAY_HeaderBarHeight();
  OVERLAY_SelectFont(kOverlayTitleFont);
  const int title = Width(m->texts[0]) + 16;
  OVERLAY_SelectFont(kOverlayBodyFont);
  const int text = Width(m->text) + 22;
  const int width = std::max(title, text) + std::max(logo, kTitleAt) - 6;
  Head(x, y, width, m->texts[0]);
  OVERLAY_DrawBodyBar(x + logo, x + width + 6, y + head, kRow);
  Body(x + std::max(logo, kTitleAt) + kNameGap - 6, y + head, m->text);
  OVERLAY_DrawBox(x + logo, y + head + kRow, x + width + 6, y + head + kRow + kStripHigh,
                  kStripStyle, false);
  OVERLAY_DrawLogo(m->value, x, y + head);
  OVERLAY_EndDraw();
}

void OVERLAY_InitCall(Overlay* m) {
  // A call may count the fouls of the player charged, as the technical foul's does.
  if (const ACTOR* player = OVERLAY_Player(m->value)) {
    char call[kOverlayTextSize];
    std::memcpy(call, m->text, sizeof call);
    TEXT_Format(m->text, call, GameValue(*player, kStatFouls));
  }
  const int kind = MATCHGLOBALS.stoppagekind;
  if (m->id == 37 || m->id == 39 || m->id == 40) {
    if (kind == kRulingFouledOut) m->y += 163;
    if (kind == kRulingInjuredForGame || kind == kRulingInjuredForQuarter) m->y += 120;
    m->value = m->value >= 0 && m->value <= 4 ? 0 : kAwaySide;
  }
  if (m->id == 41) {
    char name[kOverlayTextSize];
    OVERLAY_TeamName(0, m->value != 0, name);
    TEXT_Format(m->text, TEXT_Get("GLOBALTXT_TIMEOUT_s"), name);
  }
  if (m->id != 38) Sound_PlayFrontEndEffect(Sound::kHint);
}

void OVERLAY_DrawCall(Overlay* m) {
  int x, y;
  if (!Begin(m, &x, &y)) return;
  char second[kOverlayTextSize] = "";
  if (m->id == 37 || m->id == 38) {
    const int kind = MATCHGLOBALS.stoppagekind;
    if (kind == kRulingGoaltendingTwo || (kind == kRulingGoaltendingThree && !GAMESETUP.oneonone)) {
      TEXT_Format(second, TEXT_Get("GLOBALTXT_d_POINTS_AWARDED"),
                  kind == kRulingGoaltendingTwo ? 2 : 3);
    } else if (kind == kRulingGoaltendingThree) {
      TEXT_Format(second, "%s", TEXT_Get("GLOBALTXT_BASKET_COUNTS"));
    } else {
      char name[kOverlayTextSize];
      OVERLAY_TeamName(0, m->value < kAwaySide, name);
      TEXT_Format(second, TEXT_Get("GLOBALTXT_s_BALL"), name);
    }
  }
  const OverlayGraphic& mark = OVERLAYGRAPHICSDATA.exclaim;
  OVERLAY_SelectFont(kOverlayBodyFont);
  const int width = std::max(Width(m->text) + mark.width + 21, Width(second)) + 22;
  const int left = x - width / 2;
  OVERLAY_DrawBox(left, y, left + width, y + kRow, kCallStyle, true);
  OVERLAY_DrawGraphic(mark, left + 2, y + (kRow - mark.height) / 2);
  Body(x + mark.width / 2, y, m->text, kOverlayAlignCentre, /*light=*/true);
  if (second[0]) {
    OVERLAY_DrawBox(left, y + kRow, left + width, y + 2 * kRow, -1, false);
    Body(x, y + kRow, second, kOverlayAlignCentre, /*light=*/true);
  }
  OVERLAY_EndDraw();
}
