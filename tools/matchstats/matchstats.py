#!/usr/bin/env python3
"""Averages of a side over many computer matches, from `kovmatch --json`.

    tools/matchstats/matchstats.py [--kovmatch PATH] [--seeds N] [--home T] [--away T]

Runs kovmatch once a seed, from the folder it stands in (the install), and prints what a side
averages in a match: points, field goals, threes, free throws, steals, turnovers, rebounds,
assists, fouls, the share of his side's shots that the busiest shooter took, and each side's wins;
and what the referee called a match, by kind, with the men fouled out.
"""
import argparse
import json
import os
import subprocess
import sys

KEYS = ["points", "field_goals_made", "field_goals_attempted", "three_pointers_made",
        "three_pointers_attempted", "free_throws_made", "free_throws_attempted", "steals",
        "turnovers", "rebounds", "offensive_rebounds", "assists", "blocks", "fouls"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kovmatch", default="./kovmatch")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--home", type=int, default=0)
    parser.add_argument("--away", type=int, default=1)
    options = parser.parse_args()
    program = os.path.abspath(options.kovmatch)
    totals = {key: 0 for key in KEYS}
    wins = [0, 0]
    scores = [0, 0]
    busiest, sides = 0.0, 0
    calls = {}
    fouled_out = 0
    for seed in range(1, options.seeds + 1):
        out = subprocess.run([program, "--json", "--seed", str(seed), "--home", str(options.home),
                              "--away", str(options.away)], cwd=os.path.dirname(program),
                             check=True, capture_output=True, text=True).stdout
        match = json.loads(out)
        home, away = match["home"], match["away"]
        wins[0 if home["score"] > away["score"] else 1] += 1
        for index, side in enumerate((home, away)):
            scores[index] += side["score"]
            shots = sum(p["field_goals_attempted"] for p in side["players"])
            most = max(p["field_goals_attempted"] for p in side["players"])
            busiest = max(busiest, most / max(shots, 1))
            sides += 1
            for kind, count in side["calls"].items():
                calls[kind] = calls.get(kind, 0) + count
            fouled_out += side["fouled_out"]
            for key in KEYS:
                totals[key] += sum(p[key] for p in side["players"])
    per = {key: value / sides for key, value in totals.items()}

    def rate(made, tried):
        return per[made] / per[tried] if per[tried] else 0.0

    print(f"{options.seeds} matches, team {options.home} against team {options.away}; a side:")
    print(f"  points {per['points']:.1f}")
    print(f"  FGA {per['field_goals_attempted']:.1f}  FG% "
          f"{100 * rate('field_goals_made', 'field_goals_attempted'):.1f}")
    print(f"  3PA {per['three_pointers_attempted']:.1f}  3P% "
          f"{100 * rate('three_pointers_made', 'three_pointers_attempted'):.1f}")
    print(f"  FTA {per['free_throws_attempted']:.1f}  FT% "
          f"{100 * rate('free_throws_made', 'free_throws_attempted'):.1f}")
    print(f"  steals {per['steals']:.1f}  turnovers {per['turnovers']:.1f}  blocks "
          f"{per['blocks']:.1f}  fouls {per['fouls']:.1f}")
    print(f"  rebounds {per['rebounds']:.1f} (offensive {per['offensive_rebounds']:.1f})  "
          f"assists {per['assists']:.1f}")
    possessions = (per["field_goals_attempted"] - per["offensive_rebounds"] + per["turnovers"] +
                   0.44 * per["free_throws_attempted"])
    print(f"  possessions about {possessions:.1f}, {per['points'] / possessions * 100:.0f} points a "
          f"hundred")
    print(f"  the busiest shooter took {100 * busiest:.0f}% of his side's shots at most")
    print(f"  home {scores[0] / options.seeds:.1f} a match, won {wins[0]}; away "
          f"{scores[1] / options.seeds:.1f}, won {wins[1]}")
    print("  the referee a match: " + ", ".join(
        f"{kind} {count / options.seeds:.2f}" for kind, count in calls.items()))
    print(f"  fouled out a match: {fouled_out / options.seeds:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
