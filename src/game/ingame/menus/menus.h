// The screens that change the line-ups, before a match and during it. Each entry runs on the game
// thread when its screen comes up; the screens' callbacks run on the window thread.
#pragma once

// The starting five of both sides, before the introduction of a match.
void STARTERS_Enter();

// One side's five on court and its bench over the suspended match: a swap, or one of six line-ups
// at once, for a side that a controller of this machine plays.
void SUBS_Enter();

// Both sides' offensive and defensive sets and team options over the suspended match, and their
// time-outs. Every change reaches the match at once; cancel sends what the screen found.
void TEAMSTRATEGY_Enter();

// Whom each of a side's five guards, and how hard each opponent is defended, over the suspended
// match. Back undoes every change since the entry.
void MATCHUP_Enter();
