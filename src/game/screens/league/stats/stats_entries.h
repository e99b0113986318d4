// The league's statistics screens that show one team, its games and its seasons.
#pragma once

// Every completed season of a team: games, record, place by winning percentage and playoffs.
void DECADE_Enter();

// A team's place in the league in fifteen of its statistics, for a season or its playoffs.
void TEAMRANK_Enter();

// For one team its best player in each of the league leaders' statistics, and his place in the
// league.
void TLEADERS_Enter();

// One team's games of the season, played or not, or only those against one opponent.
void MATCHREV_Enter();

// How a team's place in five statistics moved over the seasons, as lines, with its records.
void TPROGRES_Enter();

// The league's news of a month or a day: transactions, injuries, streaks and awards, as sentences.
void AAGLANCE_Enter();

// A team's stored games, narrowed by season, opponent, kind, place, month and weekday: its records,
// streaks and best and worst games, or the list of the games.
void TEAMNOTE_Enter();

// Two players side by side, each of a chosen team and season: their season or playoff figures, as
// totals or averages, or their ratings.
void ComparePlayers_Enter();
