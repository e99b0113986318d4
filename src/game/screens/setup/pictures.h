// The full-screen pictures before and after the menus. Each call returns when its pictures are
// over. Game thread.
#pragma once

// For at least three seconds from its first appearance, then until a key or twelve seconds.
void LEGAL_Show();

// For five seconds each, whatever is pressed. Behind the title the front end starts, and the game
// set-up screen is built.
void LOGOLEGAL_Show();
void TITLE_Show();

// Five slides, each until a key or for twenty seconds.
void DEMOSLIDES_Show();
