// The entries of the screens that offer nothing else to the rest of the game. The dispatcher runs
// each on the game thread when its screen comes up.
#pragma once

// The screen on which each controller joins the away side, the home side or neither.
void CONTSET_Enter();

// The graphics details: an overlay with a page for game play and one for the display.
void DETAILS_Enter();

// Which of the five songs may play.
void MUSIC_Enter();

// The overlay with the volumes, and the options of play and of presentation.
void OPTIONS_Enter();

// Chooses the player of a practice game, and leads on to the controllers.
void PRACTICE_Enter();

// The overlay on which the player changes the style of game and edits that style's rules.
void RULES_Enter();

// The players who retired at the end of last season, with the particulars of the selected one.
void RETIRE_Enter();

// The standings of a division, a conference or the league. It opens on the selected team's
// division.
void STANDING_Enter();

// The league's fifty leaders in one statistic, for a season or its playoffs, this year or before.
void LLEADERS_Enter();

// The dialog, over the button configuration, that chooses, creates and deletes players' profiles.
void USERLOG_Enter();

// One team's roster in its order, which the player may change; cancel undoes the visit.
void ROSTERS_Enter();

// A trade of up to three players a side, checked by the league's rules and put to the computer's
// team; cancel undoes every trade of the visit.
void TRADES_Enter();

// A user team's players with their contracts and the team's payroll; releases a player to the
// free agents.
void RELEASE_Enter();

// The player card: his particulars, and his seasons or his ratings, team by team.
void VIEWPLR_Enter();

// One team's salaries: the players under contract, those it still pays, and the room under the cap.
void MGRSTATE_Enter();

// The people who made the game roll up the screen beside a show of twelve captioned slides.
void CREDITS_Enter();
