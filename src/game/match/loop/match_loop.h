// Entering a match, running it to its end and leaving it, between two passes of the front end.
// Game thread.
#pragma once

#include <cstdint>

// Loads what a match needs from MATCHSETUP and GAMESETUP behind the loading bar (the plays, the
// clips, the court's and the crowd's sound, the commentary, the arena and the players' models),
// sets up the simulation, starts the captions and marks the match as entered. The network's
// packet time-out is long while it loads and goes back to what it was.
void GAME_Enter();

// Plays the match until its end, a request to end it or a restart: the simulation at 60 ticks a
// second of the runtime's clock with one input word a controller from the controller queues; then
// the players' clips, the cameras and a drawn frame with its captions, and the commentary and
// the timed sound. The screen of each period's end, the pause menu and the instant replay run
// over the suspended match. A finished match goes to the league.
void GAME_RunMatch();

// The frames drawn and the ticks played since the match that runs, or ran last, began. Any
// thread.
uint32_t GAME_FramesDrawn();
uint32_t GAME_TicksPlayed();
// The ticks that the match's clock has made due and the match has not played yet. Any thread.
uint32_t GAME_TicksDue();

// Which period end the match stands at, the same from the buzzer until the next one: the loop shows
// each one's screen once.
int GAME_StopMark();

// The name of the button that match user `user` presses for `action`, for his play card. Only
// this machine's users have bindings here: the other machine's are blank, as no packet carries
// them; the plays that his buttons call come with his controller slot.
const char* GAME_PlayCardLabel(int user, int action);

// Frees what GAME_Enter loaded and marks the match as left.
void GAME_Exit();

// Before a match: the next detail reload is a new match's. With `check_width`, a screen width
// that changed since the last match reloads the graphics details.
void GAME_PrepareDetail(bool check_width);
// The match's detail settings, and inside a match the in-game resources that depend on them.
void GAME_ReloadDetail();
// The front end's detail settings.
void GAME_ApplyDetail();

// Runs the front end on `screen` over the suspended match, with the front end's details and the
// soft font, and returns when the front end stops; the match's details come back.
void GAME_RunFrontEndScreen(int screen);

// The match that runs ends and is entered again; the top loop clears the request before each run.
void GAME_RequestRestart();
bool GAME_RestartRequested();
void GAME_ClearRestart();
