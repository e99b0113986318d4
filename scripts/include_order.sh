#!/usr/bin/env bash
# include_order.sh [ROOT]
# Fails when a file under src/ includes a header of a layer above its own. The order is read from
# the two tables of docs/architecture.md: the folders of src/ under "## Layers", the folders of
# src/game under "### Inside the game". A row's first cell names the folder, lowest first.
set -euo pipefail
root=${1:-$(dirname "$(readlink -f "$0")")/..}
doc=$root/docs/architecture.md
[[ -f $doc ]] || { echo "include_order: no $doc" >&2; exit 2; }

# The folder names of the table under a heading, one a line, in order.
table_of() {
  awk -v heading="$1" '
    $0 == heading { inside = 1; next }
    inside && /^#/ { exit }
    inside && /^\| `[^`]+` \|/ { split($0, cell, "`"); print cell[2] }
  ' "$doc"
}
mapfile -t layers < <(table_of "## Layers")
mapfile -t game_layers < <(table_of "### Inside the game")
((${#layers[@]} && ${#game_layers[@]})) || { echo "include_order: no order in $doc" >&2; exit 2; }

cd "$root/src"
find . \( -name '*.h' -o -name '*.cpp' \) -print | sed 's#^\./##' | sort |
  { xargs grep -H -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' || true; } |
  awk -v layers="${layers[*]}" -v game_layers="${game_layers[*]}" '
    BEGIN {
      n = split(layers, top, " ")
      for (i = 1; i <= n; i++) rank[top[i]] = i
      n = split(game_layers, inner, " ")
      for (i = 1; i <= n; i++) game_rank[inner[i]] = i
    }
    # The layer of a path below src/: "game/state" when the table has it, else its first folder.
    function layer(path, part) {
      split(path, part, "/")
      if ((part[1] "/" part[2]) in rank) return part[1] "/" part[2]
      return part[1]
    }
    # The folder of a path inside src/game, or "" for a file at its top.
    function game_folder(path, part, count) {
      count = split(path, part, "/")
      return count > 2 ? part[2] : ""
    }
    function report(what) {
      printf "src/%s:%s: includes %s, %s\n", file, line, header, what
      bad++
    }
    {
      colon = index($0, ":"); file = substr($0, 1, colon - 1); rest = substr($0, colon + 1)
      colon = index(rest, ":"); line = substr(rest, 1, colon - 1)
      header = rest; sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
      if (!(layer(header) in rank)) next   # a header beside the file, or of the system
      from = layer(file); to = layer(header)
      if (!(from in rank)) { printf "src/%s: in no layer\n", file; bad++; next }
      if (rank[to] > rank[from]) { report("a layer above " from); next }
      if (from != "game" || to != "game") next
      a = game_folder(file); b = game_folder(header)
      if (a == "" || a == b) next          # main.cpp stands above every folder
      if (!(a in game_rank)) { printf "src/%s: in no folder of the game order\n", file; bad++; next }
      if (!(b in game_rank)) { report("a folder in no order"); next }
      if (game_rank[b] > game_rank[a]) report("a folder above game/" a)
    }
    END { exit bad > 0 }
  '
