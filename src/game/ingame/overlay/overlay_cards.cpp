#include "game/ingame/overlay/overlay_cards.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/animation/scenes/scenes.h"
#include "game/audio/sound_manager.h"
#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_captions.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_graphics.h"
#include "game/ingame/overlay/overlay_parts.h"
#include "game/ingame/overlay/overlay_percents.h"
#include "game/ingame/overlay/overlay_school.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/commentary_stats.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "game/state/samples.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"
#include "vaun/font/game_font.h"

namespace {

constexpr int kRow = kOverlayRowHeight;
constexpr int kTitleStyle = 1;
constexpr int kWarningStyle = 3;
constexpr int kHomeLogo = -1, kAwayLogo = -3;
constexpr int kAwaySide = 5;

constexpr const char* kPlays[] = {"GLOBALTXT_BOX",
                                  "GLOBALTXT_MOTION",
                                  "GLOBALTXT_14HIGH",
                                  "GLOBALTXT_ZIPPER",
                                  "GLOBALTXT_HIGHPOST",
                                  "GLOBALTXT_WINGS",
                                  "GLOBALTXT_DOUBLEHIGH",
                                  "GLOBALTXT_SIDELINETRIANGLE",
                                  "GLOBALTXT_INSIDETRIANGLE",
                                  "GLOBALTXT_QUICKHITTER",
                                  "GLOBALTXT_BALLSCREEN",
                                  "GLOBALTXT_FLEX",
                                  "GLOBALTXT_TURNOUT",
                                  "GLOBALTXT_THREEPOINT",
                                  "GLOBALTXT_DYNAMICOPICK",
                                  "GLOBALTXT_DYNAMICOPOSTUP",
                                  "GLOBALTXT_DYNAMICOISO",
                                  "GLOBALTXT_TIMEOUT",
                                  "GLOBALTXT_CRASHBOARDSTR",
                                  "GLOBALTXT_NULL"};
constexpr int kLastNumberedPlay = 13;
constexpr const char* kDefences[] = {
    "GLOBALTXT_FCPRESS",         "GLOBALTXT_THREEQCOURT", "GLOBALTXT_HCTRAP",
    "GLOBALTXT_HCPRESS",         "GLOBALTXT_QCOURT",      "GLOBALTXT_AUTOSWITCH",
    "GLOBALTXT_INTENTIONALFOUL", "GLOBALTXT_DOUBLETEAM2", "GLOBALTXT_BOXOUT",
    "GLOBALTXT_TIMEOUT",         "GLOBALTXT_NULL",        "GLOBALTXT_NULL"};

const char* Key(const char* const* keys, size_t count, int index) {
  return TEXT_Get(keys[std::clamp<int>(index, 0, static_cast<int>(count) - 1)]);
}

bool IsAway(int slot) { return slot >= kAwaySide; }
int LogoOfSide(bool away) { return away ? kAwayLogo : kHomeLogo; }

void Hide(Overlay* m) {
  m->visible = 0;
  m->hold = 0;
}

const SEPLAYER& RecordOf(const ACTOR& player) {
  const MatchSide& side = player.side ? MATCHSETUP.away : MATCHSETUP.home;
  return side.players[std::clamp<int>(player.rosterslot, 0, kMatchRosterSize - 1)];
}

// The initial and the name: "R. Ashgrove".
void InitialAndName(const SEPLAYER& player, std::span<char> out) {
  TEXT_Format(out, "%c. %s", player.FNAME[0] ? player.FNAME[0] : ' ', player.NAME);
}

// The help hints' lines: the title, then up to three lines of the body.
struct Hint {
  int bit, hold;
  const char* title;  // formatted with the player's name
  const char* body[3];
};
constexpr Hint kHints[] = {
    {2, 1800, "GLOBALTXT_ONE_SHOOTA", {"GLOBALTXT_ONE_SHOOTB"}},
    {4, 240, "GLOBALTXT_ONE_HELP_CLEARA", {"GLOBALTXT_ONE_HELP_CLEARB"}},
    {8, 240, "GLOBALTXT_ONE_HELP_CLEARA", {"GLOBALTXT_ONE_HELP_CLEARB"}},
    {16,
     1800,
     "GLOBALTXT_ONE_HELP_CHECKA",
     {"GLOBALTXT_ONE_HELP_CHECKB", "GLOBALTXT_ONE_HELP_CHECKC"}},
    {32,
     1800,
     "GLOBALTXT_ONE_HELP_CHECKA",
     {"GLOBALTXT_ONE_HELP_CHECKB", "GLOBALTXT_ONE_HELP_CHECKC"}},
};
// Bit 1 by the possession rule: loser's ball, winner's ball, the winner's until his third.
constexpr const char* kRuleTitles[] = {"GLOBALTXT_LOSERS_OUTS", "GLOBALTXT_WINNERS_OUTS",
                                       "GLOBALTXT_AFTER_3"};
constexpr const char* kRuleBodies[] = {"GLOBALTXT_ONE_HELP1B", "GLOBALTXT_ONE_HELP2B",
                                       "GLOBALTXT_ONE_HELP3B"};

// Up to three lines of the body of a hint or a ruling, in texts 1 and 2 and the message's text.
char* Line(Overlay* m, int line) { return line < 2 ? m->texts[line + 1] : m->text; }

// A statistic panel's three headings and values.
struct Columns {
  const char* headings[3];
  char values[3][kOverlayTextSize];
};

void FillColumns(Overlay* m, const Columns& columns) {
  // Headings in the handler texts' first half, values after them: both fit 39 characters.
  for (int i = 0; i < 3; ++i) {
    TEXT_Format(std::span<char>(m->texts[i], 40), "%s",
                columns.headings[i] ? TEXT_Get(columns.headings[i]) : "");
    TEXT_Format(std::span<char>(m->texts[i] + 40, 40), "%s", columns.values[i]);
  }
}

// A player's panel: the head with the message's text, and three columns of headings over values
// on two body rows, beside the logo of the player's side.
struct PanelShape {
  int head_width, rows_right, last_column;
  bool centre_after_logo;  // the middle column's centre counts from the logo's right
};

void DrawPanel(Overlay* m, PanelShape shape, const char* const headings[3],
               const char* const values[3]) {
  int x, y;
  if (!OVERLAY_BeginCaption(m, &x, &y)) return;
  const int logo_code = LogoOfSide(IsAway(m->value));
  const int logo = OVERLAY_LogoWidth(logo_code);
  const int head = OVERLAY_HeaderBarHeight();
  OVERLAY_DrawHeaderBar(x, y, shape.head_width);
  OVERLAY_Title(x + kOverlayTitleAt, y, m->text, kOverlayAlignLeft);
  const int middle = shape.centre_after_logo ? x + (shape.rows_right - logo) / 2 + logo + 6
                                             : x + (logo + shape.rows_right) / 2;
  const int columns[] = {x + logo + kOverlayTextGap, middle, x + shape.last_column};
  const int aligns[] = {kOverlayAlignLeft, kOverlayAlignCentre, kOverlayAlignRight};
  for (int row = 0; row < 2; ++row)
    OVERLAY_DrawBodyBar(x + logo, x + shape.rows_right, y + head + row * kRow, kRow);
  for (int i = 0; i < 3; ++i) {
    OVERLAY_Body(columns[i], y + head, headings[i], aligns[i]);
    OVERLAY_Body(columns[i], y + head + kRow, values[i], aligns[i]);
  }
  OVERLAY_DrawLogo(logo_code, x, y + head);
  OVERLAY_EndDraw();
}

}  // namespace

void OVERLAY_ShowHint(int bit, int player) {
  const ACTOR* actor = OVERLAY_Player(player);
  if (bit != 1) {
    if (actor && actor->side == 1 && bit > 3) bit *= 2;
    if (!actor || actor->user <= kComputerControlled) return;
  }
  // A hint that was shown is shown again over a scene.
  if ((GAMESETUP.hintsshown & bit) && !SEQ_IsRunning()) return;
  GAMESETUP.hintsshown |= static_cast<uint16_t>(bit);
  OVERLAY_Show(48, bit, bit == 2 && actor ? actor->name : nullptr);
}

void OVERLAY_DrawPlayCard(Overlay* m) {
  int x, y;
  if (!OVERLAY_BeginCaption(m, &x, &y)) return;
  const USERREC& user = USERS[std::clamp(m->value, 0, kMatchUsers - 1)];
  const bool offence = m->id == 42 || m->id == 44;
  OVERLAY_DrawBox(x, y, x + 150, y + 215, -1, false);
  OVERLAY_SelectFont(kOverlayCaptionFont);
  FONT_SetColour(kOverlayTitleColour);
  for (int line = 0; line < 8; ++line) {
    const int top = y + 5 + 24 * line;
    OVERLAY_DrawText(x + 5, top, user.buttonlabel[line], kOverlayAlignLeft);
    if (!offence) {
      OVERLAY_DrawText(x + 40, top, Key(kDefences, std::size(kDefences), user.defplay[line]),
                       kOverlayAlignLeft);
      continue;
    }
    const int play = user.offplay[line];
    OVERLAY_DrawText(x + 20, top, Key(kPlays, std::size(kPlays), play), kOverlayAlignLeft);
    if (user.playnum[line] != 0 && play <= kLastNumberedPlay) {
      char number[8];
      TEXT_Format(number, "%d", user.playnum[line]);
      OVERLAY_DrawText(x + 140, top, number, kOverlayAlignRight);
    }
  }
  OVERLAY_EndDraw();
}

void OVERLAY_InitHint(Overlay* m) {
  const int bit = m->value;
  const bool possessor = bit == 2 || bit == 8 || bit == 32;
  const ACTOR* named =
      OVERLAY_Player(possessor && CURRENTBALL->possession == kAwaySide ? kAwaySide : 0);
  const char* name = named ? named->name : "";
  Sound_PlayFrontEndEffect(Sound::kHint);
  for (char* line : {m->texts[0], m->texts[1], m->texts[2], m->text}) line[0] = '\0';
  if (bit == 1) {
    const int rule = GAMESETUP.possession & 3;
    if (rule == 3) return Hide(m);
    m->hold = 180;
    TEXT_Format(m->texts[0], "%s", TEXT_Get(kRuleTitles[rule]));
    TEXT_Format(std::span<char>(Line(m, 0), 60), "%s", TEXT_Get(kRuleBodies[rule]));
    return;
  }
  const Hint* hint = nullptr;
  for (const Hint& h : kHints)
    if (h.bit == bit) hint = &h;
  if (!hint) {
    m->hold = 120;
    return Hide(m);
  }
  m->hold = hint->hold;
  TEXT_Format(m->texts[0], TEXT_Get(hint->title), name);
  for (int line = 0; line < 3 && hint->body[line]; ++line)
    TEXT_Format(std::span<char>(Line(m, line), 60), "%s", TEXT_Get(hint->body[line]));
}

void OVERLAY_DrawHint(Overlay* m) {
  int x, y;
  if (!OVERLAY_BeginCaption(m, &x, &y)) return;
  const OverlayGraphic& mark = OVERLAYGRAPHICSDATA.question;
  OVERLAY_SelectFont(kOverlayTitleFont);
  int width = OVERLAY_TextWidth(m->texts[0]) + mark.width + 45;
  OVERLAY_SelectFont(kOverlayBodyFont);
  int lines = 0;
  for (int line = 0; line < 3; ++line) {
    if (!Line(m, line)[0]) continue;
    lines = line + 1;
    width = std::max(width, OVERLAY_TextWidth(Line(m, line)) + 30);
  }
  const int left = x - width / 2;
  OVERLAY_DrawBox(left, y, left + width, y + kRow, kTitleStyle, true);
  OVERLAY_DrawGraphic(mark, left + 2, y + (kRow - mark.height) / 2);
  OVERLAY_Title(x, y, m->texts[0], kOverlayAlignCentre, kRow);
  if (lines) OVERLAY_DrawBox(left, y + kRow, left + width, y + kRow * (1 + lines), -1, false);
  for (int line = 0; line < lines; ++line)
    OVERLAY_Body(x, y + kRow * (1 + line), Line(m, line), kOverlayAlignCentre, true);
  OVERLAY_EndDraw();
}

void OVERLAY_InitRuling(Overlay* m) {
  const int kind = m->value;
  const std::string caller = m->text;
  for (char* line : {m->texts[0], m->texts[1], m->texts[2], m->text}) line[0] = '\0';
  if (kind < 6) {
    m->y = kind == 0 || kind == 4 || kind == 5 ? 10 : 34;
    if (kind == 2 || kind == 3) Sound_PlayFrontEndEffect(Sound::kHint);
  }
  char name[kOverlayTextSize];
  switch (kind) {
    case 0: TEXT_Format(m->texts[0], "%s", TEXT_Get("GLOBALTXT_BALL_CLEARED")); break;
    case 3:
      TEXT_Format(m->texts[0], "%s", TEXT_Get("GLOBALTXT_OFFENSIVE_FOUL"));
      OVERLAY_TeamName(0, CURRENTBALL->possession == kAwaySide, name);
      TEXT_Format(m->texts[1], TEXT_Get("GLOBALTXT_s_BALL"), name);
      break;
    case 4:
      TEXT_Format(m->texts[0], "%s", TEXT_Get("GLOBALTXT_BASKET_COUNTS"));
      TEXT_Format(m->texts[1], TEXT_Get("GLOBALTXT_KEEPS_POS"), caller.c_str());
      break;
    case 5:
      TEXT_Format(m->texts[0], "%s", TEXT_Get("GLOBALTXT_NO_BASKET"));
      TEXT_Format(m->texts[1], TEXT_Get("GLOBALTXT_GETS_POS"), caller.c_str());
      break;
    case 6:
      TEXT_Format(m->texts[0], "%s", TEXT_Get("GLOBALTXT_ONEONONE"));
      InitialAndName(MATCHSETUP.away.players[0], m->texts[1]);
      InitialAndName(MATCHSETUP.home.players[0], m->texts[2]);
      break;
    case 7: {
      const bool home_wins = TEAMRECS[0].score >= TEAMRECS[1].score;
      const ACTOR* winner = OVERLAY_Player(home_wins ? 0 : kAwaySide);
      const ACTOR* loser = OVERLAY_Player(home_wins ? kAwaySide : 0);
      const bool users_loss = loser && winner && loser->user > kComputerControlled &&
                              winner->user <= kComputerControlled;
      if (!users_loss) TEXT_Format(m->texts[0], "%s", TEXT_Get("GLOBALTXT_CONGRATS"));
      InitialAndName((home_wins ? MATCHSETUP.home : MATCHSETUP.away).players[0], name);
      TEXT_Format(m->texts[1], TEXT_Get("GLOBALTXT_PLAYER_WINS"), name);
      break;
    }
    default:
      TEXT_Format(m->texts[0], "%s", TEXT_Get("GLOBALTXT_DEFENSIVE_FOUL"));
      TEXT_Format(m->texts[1], "%s", TEXT_Get("GLOBALTXT_CHECK_BALL"));
  }
}

void OVERLAY_DrawRuling(Overlay* m) {
  int x, y;
  if (!OVERLAY_BeginCaption(m, &x, &y)) return;
  const int kind = m->value;
  if (kind >= 6) {
    const int head = OVERLAY_HeaderBarHeight();
    const int logo = OVERLAY_LogoWidth(kOverlayProductLogo);
    OVERLAY_DrawHeaderBar(x, y, 320);
    OVERLAY_Title(x + kOverlayTitleAt, y, m->texts[0], kOverlayAlignLeft);
    OVERLAY_DrawBodyBar(x + logo, x + 320, y + head, kRow);
    OVERLAY_Body(x + logo + kOverlayTextGap, y + head, m->texts[1], kOverlayAlignLeft);
    if (kind == 6) {
      OVERLAY_DrawBodyBar(x + logo, x + 320, y + head + kRow, kRow);
      OVERLAY_DrawGraphic(OVERLAYGRAPHICSDATA.versus, x + logo + kOverlayTextGap, y + head + kRow);
      OVERLAY_Body(x + 314, y + head + kRow, m->texts[2], kOverlayAlignRight);
    }
    OVERLAY_DrawLogo(kOverlayProductLogo, x, y + head);
    OVERLAY_EndDraw();
    return;
  }
  const bool warning = kind == 2 || kind == 3;
  const OverlayGraphic& mark = OVERLAYGRAPHICSDATA.exclaim;
  OVERLAY_SelectFont(kOverlayTitleFont);
  int width = OVERLAY_TextWidth(m->texts[0]) + 30;
  OVERLAY_SelectFont(kOverlayBodyFont);
  width = std::max(width, OVERLAY_TextWidth(m->texts[1]) + 10);
  if (warning) width += mark.width;
  const int centre = x + 320;
  const int left = centre - width / 2;
  OVERLAY_DrawBox(left, y, left + width, y + kRow, warning ? kWarningStyle : kTitleStyle, true);
  if (warning) OVERLAY_DrawGraphic(mark, left + 2, y + (kRow - mark.height) / 2);
  OVERLAY_Title(centre, y, m->texts[0], kOverlayAlignCentre, kRow);
  if (m->texts[1][0]) {
    OVERLAY_DrawBox(left, y + kRow, left + width, y + 2 * kRow, -1, false);
    OVERLAY_Body(centre, y + kRow, m->texts[1], kOverlayAlignCentre, true);
  }
  OVERLAY_EndDraw();
}

void OVERLAY_InitLineHeader(Overlay* m) {
  const ACTOR* player = OVERLAY_Player(m->value);
  if (!player) return Hide(m);
  OVERLAY_NumberAndName(player, m->text);
  OVERLAY_FormatStat(OVERLAY_GameValue(*player, kStatPoints), 0, m->texts[0]);
  OVERLAY_FormatPair(OVERLAY_GameValue(*player, kStatFieldGoalsMade),
                     OVERLAY_GameValue(*player, kStatFieldGoalsAttempted), 10, m->texts[1]);
  OVERLAY_FormatPair(OVERLAY_GameValue(*player, kStatFreeThrowsMade),
                     OVERLAY_GameValue(*player, kStatFreeThrowsAttempted), 10, m->texts[2]);
}

void OVERLAY_DrawLineHeader(Overlay* m) {
  static constexpr const char* kHeadings[] = {"GLOBALTXT_HDR_POINTS", "GLOBALTXT_HDR_FIELDGOALS",
                                              "GLOBALTXT_HDR_FREETHROWS"};
  const char* headings[3];
  const char* values[3];
  for (int i = 0; i < 3; ++i) {
    headings[i] = TEXT_Get(kHeadings[i]);
    values[i] = m->texts[i];
  }
  DrawPanel(m, {384, 390, 384, false}, headings, values);
}

namespace {

// The league's figures of the players of the match: the playoffs' in the playoffs, else the
// season's. Null when the match was set up without them.
const CommentaryStats* SeasonFigures() {
  return GAMEMODE_IsPlayoffs() ? CommentaryStatBlocks.playoffs : CommentaryStatBlocks.season;
}

// The line of a player in them, by his id; -1 when he has none.
int SeasonLine(const CommentaryStats& figures, int player_id) {
  for (int line = 0; line < kCommentaryPlayers; ++line)
    if (figures.player_ids[line] == player_id) return line;
  return -1;
}

}  // namespace

void OVERLAY_InitPlayerStat(Overlay* m) {
  Columns columns = {};
  const int id = m->id;
  if (id >= 55) {
    const int user = m->value;
    if (user < 0 || user >= kMatchUsers) return Hide(m);
    const USERREC& record = USERS[user];
    if (record.name[0])
      TEXT_Format(m->text, "%s - %s", TEXT_Get("GLOBALTXT_USER_STATS"), record.name);
    else
      TEXT_Format(m->text, TEXT_Get("GLOBALTXT_USER_STATS_PLAYER_d"), user + 1);
    // A user who holds no player has no side to show.
    m->value = record.controlled;
    if (!OVERLAY_Player(m->value)) return Hide(m);
    const TeamTotals& t = record.tonight;
    const int rebounds = t.REBOUNDS + t.DEFREBS;
    const int* percents = OVERLAYUSERPERCENTS[user];
    switch (id) {
      case 55:
        columns = {{"GLOBALTXT_HDR_POINTS", "GLOBALTXT_HDR_ASSISTS", "GLOBALTXT_HDR_REBOUNDS"}};
        TEXT_Format(columns.values[0], "%d", t.PTSFOR);
        TEXT_Format(columns.values[1], "%d", t.ASSISTS);
        TEXT_Format(columns.values[2], "%d", rebounds);
        break;
      case 56:
        columns = {{"GLOBALTXT_HDR_FGPERCENT", "GLOBALTXT_HDR_POINTS", "GLOBALTXT_HDR_ASSISTS"}};
        TEXT_Format(columns.values[0], "%d%%", OVERLAY_Percent(t.GOALS, t.SHOTS));
        TEXT_Format(columns.values[1], "%d", t.PTSFOR);
        TEXT_Format(columns.values[2], "%d", t.ASSISTS);
        break;
      default: {
        static constexpr const char* kTitles[] = {"GLOBALTXT_FIELD_GOALS", "GLOBALTXT_FREE_THROWS",
                                                  "GLOBALTXT_THREE_POINTERS"};
        const int which = id - 57;
        const int made[] = {t.GOALS, t.FTMADE, t.GOALS3};
        const int tried[] = {t.SHOTS, t.FTATT, t.SHOTS3};
        columns = {{kTitles[which], "GLOBALTXT_CAREER_AVG", "GLOBALTXT_TONIGHT"}};
        TEXT_Format(columns.values[1], "%d%%", percents[which]);
        TEXT_Format(columns.values[2], "%d/%d", made[which], tried[which]);
      }
    }
    return FillColumns(m, columns);
  }
  const ACTOR* player = OVERLAY_Player(m->value);
  if (!player) return Hide(m);
  OVERLAY_NumberAndName(player, m->text);
  const SEPLAYER& record = RecordOf(*player);
  if (id == 51) {
    if ((RAND_Next() & 1) == 0) {
      columns = {{"GLOBALTXT_HDR_YEARSPRO", "GLOBALTXT_HDR_SCHOOL", nullptr}};
      TEXT_Format(columns.values[0], "%d", record.YEARSEXP);
      OVERLAY_SchoolOf(record, columns.values[1]);
    } else {
      columns = {{"GLOBALTXT_HDR_HEIGHT", "GLOBALTXT_HDR_WEIGHT", "GLOBALTXT_HDR_YEARSPRO"}};
      LOCALE_FormatHeight(columns.values[0], record.HEIGHT);
      LOCALE_FormatWeight(columns.values[1], record.WEIGHT);
      TEXT_Format(columns.values[2], "%d", record.YEARSEXP);
    }
    return FillColumns(m, columns);
  }
  static constexpr const char* kTitles[] = {"GLOBALTXT_FREE_THROWS", "GLOBALTXT_FIELD_GOALS",
                                            "GLOBALTXT_THREE_POINTERS"};
  static constexpr int kMade[] = {kStatFreeThrowsMade, kStatFieldGoalsMade, kStatThreesMade};
  static constexpr int kTried[] = {kStatFreeThrowsAttempted, kStatFieldGoalsAttempted,
                                   kStatThreesAttempted};
  const int which = std::clamp(id - 52, 0, 2);
  columns = {{kTitles[which], GAMEMODE_IsPlayoffs() ? "GLOBALTXT_PLAYOFF" : "GLOBALTXT_SEASON",
              "GLOBALTXT_TONIGHT"}};
  // The season's line is the league's, in the modes that keep one, as the match was set up with it.
  if (const CommentaryStats* season = SeasonFigures();
      season && (GAMEMODE_IsSeasonOrFranchise() || GAMEMODE_IsPlayoffs())) {
    const int line = SeasonLine(*season, record.PLAYERID);
    const CommentaryCounter* made[] = {&season->free_throws, &season->goals, &season->goals3};
    const CommentaryCounter* tried[] = {&season->free_throw_attempts, &season->shots,
                                        &season->shots3};
    if (line >= 0)
      TEXT_Format(columns.values[1], "%d%%",
                  OVERLAY_Percent(made[which]->players[line], tried[which]->players[line]));
  }
  TEXT_Format(columns.values[2], "%d/%d", OVERLAY_GameValue(*player, kMade[which]),
              OVERLAY_GameValue(*player, kTried[which]));
  FillColumns(m, columns);
}

void OVERLAY_DrawPlayerStat(Overlay* m) {
  const char* headings[3];
  const char* values[3];
  for (int i = 0; i < 3; ++i) {
    headings[i] = m->texts[i];
    values[i] = m->texts[i] + 40;
  }
  DrawPanel(m, {414, 420, 409, true}, headings, values);
}
