// plays.bin: the offensive sets with their plays and the defensive sets, from data/plays/.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "game/state/play_tables.h"
#include "mkdata/bytes.h"
#include "mkdata/output.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

using SpotTable = std::map<std::string, PLAYKEY>;

// Where the five stand, by path index.
using Formation = std::array<PLAYKEY, kPlayers>;

struct Play {
  std::string name;
  std::vector<PLAYSTEP> steps;
  std::vector<Formation> keys;    // one more than the steps: where each step starts and ends
  std::vector<Formation> others;  // the attackers of a defensive set
};

// The last step stands still a moment before the end, so that the last place is reached.
constexpr int kHoldTicks = 10;
constexpr int kLongestX = 200, kLongestY = 376;

SpotTable ReadSpots() {
  SpotTable spots;
  for (const Row& row : ReadRows("plays/spots.txt", Split::kBlanksToComment)) {
    row.ExpectSize(3);
    const PLAYKEY key{static_cast<int16_t>(row.Int(2, 0, kLongestY)),
                      static_cast<int16_t>(row.Int(1, -kLongestX, kLongestX))};
    if (!spots.emplace(row[0], key).second) row.Fail("the spot " + row[0] + " is named twice");
  }
  return spots;
}

PLAYKEY ParsePlace(const Row& row, const std::string& place, const SpotTable& spots) {
  if (const auto spot = spots.find(place); spot != spots.end()) return spot->second;
  const size_t comma = place.find(',');
  char* end = nullptr;
  const long x = std::strtol(place.c_str(), &end, 10);
  const long y = comma == std::string::npos ? 0 : std::strtol(place.c_str() + comma + 1, &end, 10);
  if (comma == std::string::npos || *end || std::labs(x) > kLongestX || std::labs(y) > kLongestY)
    row.Fail("no spot " + place);
  return {static_cast<int16_t>(y), static_cast<int16_t>(x)};
}

// "3:lwing" moves the small forward; "A3:..." and "D3:..." name an attacker or a defender.
void ApplyMoves(const Row& row, size_t first, const SpotTable& spots, Formation& own,
                Formation* attackers) {
  for (size_t i = first; i < row.size(); ++i) {
    const std::string& move = row[i];
    const size_t colon = move.find(':');
    std::string who = move.substr(0, colon);
    Formation* side = &own;
    if (attackers && !who.empty() && (who[0] == 'A' || who[0] == 'D')) {
      if (who[0] == 'A') side = attackers;
      who.erase(0, 1);
    }
    if (colon == std::string::npos || who.size() != 1 || who[0] < '1' || who[0] > '5')
      row.Fail("a move is PLAYER:SPOT, not " + move);
    (*side)[kPlayers - (who[0] - '0')] = ParsePlace(row, move.substr(colon + 1), spots);
  }
}

int HolderIndex(const Row& row, size_t field) { return kPlayers - row.Int(field, 1, kPlayers); }

// The plays of a file, each with its set. A deque keeps them in place as it grows.
using PlayList = std::deque<std::pair<int, Play>>;

PlayList ReadPlays(const std::string& path, const SpotTable& spots, bool defence) {
  PlayList plays;
  std::map<std::string, const Play*> named;
  int set = -1;
  Play* play = nullptr;
  Formation place{}, attackers{};
  const auto start = [&](const std::string& name) {
    plays.push_back({set, Play{name, {}, {}, {}}});
    play = &plays.back().second;
    place = attackers = Formation{};
  };
  const auto step_to = [&](PLAYSTEP step) {
    play->steps.push_back(step);
    play->keys.push_back(place);
    play->others.push_back(attackers);
  };

  for (const Row& row : ReadRows(path, Split::kBlanksToComment)) {
    const std::string& word = row[0];
    if (word == (defence ? "defence" : "set")) {
      row.ExpectSize(3);
      set = row.Int(1, 0, (defence ? kDefensiveSets : kOffensiveSets) - 1);
      if (defence) start(row[2]);
    } else if (!defence && word == "play") {
      if (set < 0 || play) row.Fail("a play belongs in a set, after the last one's end");
      if (row.size() == 4 && row[2] == "mirror") {
        const auto other = named.find(row[3]);
        if (other == named.end()) row.Fail("no play " + row[3] + " to mirror");
        plays.push_back({set, *other->second});
        Play& mirrored = plays.back().second;
        mirrored.name = row[1];
        for (Formation& keys : mirrored.keys)
          for (PLAYKEY& key : keys) key.x = static_cast<int16_t>(-key.x);
        continue;
      }
      row.ExpectSize(2);
      start(row[1]);
    } else if (word == "form") {
      if (!play || !play->keys.empty()) row.Fail("form comes once, first in a play");
      ApplyMoves(row, 1, spots, place, defence ? &attackers : nullptr);
      play->keys.push_back(place);
      play->others.push_back(attackers);
    } else if (word == "end") {
      if (!play || play->steps.empty()) row.Fail("a play needs its form and a step");
      step_to({static_cast<int16_t>(PLAY_TicksToDuration(kHoldTicks)), play->steps.back().flags});
      play->steps.push_back({kPlayEnd, 0});
      if (play->steps.size() > kMaxPlaySteps) row.Fail("a play has at most 14 steps");
      named[play->name] = play;
      play = nullptr;
    } else {
      if (!play || play->keys.empty()) row.Fail("a step belongs in a play, after its form");
      const int ticks = row.Int(0, 1, 600);
      const int holder = HolderIndex(row, 1);
      ApplyMoves(row, 2, spots, place, defence ? &attackers : nullptr);
      step_to({static_cast<int16_t>(PLAY_TicksToDuration(ticks)), static_cast<int16_t>(holder)});
    }
  }
  if (play) throw Error(SourceFile(path) + ": the last play has no end");
  return plays;
}

template <size_t Count>
void CopyPath(const std::vector<Formation>& keys, int player, PLAYKEY (&path)[Count]) {
  for (size_t step = 0; step < Count; ++step)
    path[step] = keys[std::min(step, keys.size() - 1)][player];
}

void CopySteps(const Play& play, PLAYSTEP (&steps)[kMaxPlaySteps]) {
  for (size_t step = 0; step < play.steps.size(); ++step) steps[step] = play.steps[step];
}

}  // namespace

void BuildPlays() {
  const SpotTable spots = ReadSpots();
  auto tables = std::make_unique<PlayTables>();

  const auto offence = ReadPlays("plays/offence.txt", spots, false);
  if (offence.size() != kOffensivePlays)
    throw Error("plays/offence.txt: " + std::to_string(offence.size()) + " plays, not 118");
  for (size_t index = 0; index < offence.size(); ++index) {
    const auto& [set, play] = offence[index];
    OFFENSIVESET& entry = tables->set[set];
    if (entry.count == 0) entry.first = static_cast<int16_t>(index);
    if (entry.first + entry.count != static_cast<int>(index))
      throw Error("plays/offence.txt: the plays of set " + std::to_string(set) + " are apart");
    ++entry.count;
    CopySteps(play, tables->play[index].step);
    for (int player = 0; player < kPlayers; ++player)
      CopyPath(play.keys, player, tables->play[index].path[player]);
  }

  const auto defence = ReadPlays("plays/defence.txt", spots, true);
  if (defence.size() != kDefensiveSets)
    throw Error("plays/defence.txt: the five defensive sets, in order");
  for (const auto& [set, play] : defence) {
    DEFENSIVESET& entry = tables->defence[set];
    CopySteps(play, entry.step);
    for (int player = 0; player < kPlayers; ++player) {
      CopyPath(play.keys, player, entry.defender[player]);
      CopyPath(play.others, player, entry.attacker[player]);
    }
  }

  Bytes bytes;
  Put<PlayTables>(bytes, *tables);
  WriteData("miscgame", "plays.bin", bytes);
}

}  // namespace mkdata
