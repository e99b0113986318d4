// The two ways to a season's schedule. Both go by the season's year and length in feglobal, and set
// its numbers of games, its all-star date and its deadline.
#pragma once

// Takes a shipped schedule, and leaves TEAMS filtered to the league's own. Answers 1; or 0, with
// the old schedule kept, for an unknown length or a copy that failed.
int se_sched_new_season();

// The league's first season, 1999, on its opening day: the league's date until a day of it is
// played.
void se_sched_first_season();

// Draws a schedule for the teams of the divisions: a single or a double round robin or, for a long
// season, twice as many games within the conferences. The all-star game is among them.
void se_sched_build();
