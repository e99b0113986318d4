// The screens over a suspended or finished match. Entries run on the game thread.
#pragma once

// The shots of either side on the court, by player, period and kind.
void SHOTCHART_Enter();

// The eight plays of each controller on offence and on defence, with a diagram of the play.
void STRATEGY_OffenceEnter();
void STRATEGY_DefenceEnter();

// The replay of the match's last seconds, with its transport and its cameras. Too short a
// recording goes straight back.
void PCREPLAY_Enter();

// The title card before a match, which leads on to it by itself.
void GINTRO_Enter();

// The pause menu over a suspended match.
void PAUSE_Enter();

// Half time, over the suspended match.
void HALFTIME_Enter();

// The end of the game, over the finished match.
void ENDGAME_Enter();

// The score at the end of a period, over the suspended match.
void EQSCORE_Enter();

// A screen's choice that leaves the match for game set-up.
constexpr int kChoiceQuitMatch = 200;

// Asks the match to end and the front end over it to close, after the player chose to leave it.
void INGAMESCREEN_QuitMatch();
