#!/usr/bin/env bash
# include_order_test.sh ROOT
# The include check passes on the tree at ROOT, and on a tiny tree of its own until a file there
# includes upward, between the top folders or between the folders of the game.
set -uo pipefail
root=$1
check=$root/scripts/include_order.sh
failures=0

expect() {  # expect pass|fail TREE WHAT
  local want=$1 tree=$2 what=$3 output status
  output=$("$check" "$tree" 2>&1)
  status=$?
  if [[ $want == pass && $status -ne 0 ]] || [[ $want == fail && $status -ne 1 ]]; then
    echo "FAILED: $what: exit $status, wanted $want"
    echo "$output"
    ((failures++))
  elif [[ $want == fail && $output != *"$4"* ]]; then
    echo "FAILED: $what: no report of $4 in:"
    echo "$output"
    ((failures++))
  fi
}

expect pass "$root" "the project's tree"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs" "$tree/src/low" "$tree/src/high" "$tree/src/game/state" "$tree/src/game/base" \
  "$tree/src/game/shell"
cat >"$tree/docs/architecture.md" <<'DOC'
# Architecture

## Layers

| Folder | What it is |
|---|---|
| `low` | the bottom |
| `game/state` | records |
| `high` | above it |
| `game` | the top |

### Inside the game

| Folder | What it is |
|---|---|
| `state` | records |
| `base` | services |
| `shell` | the top |

## Threads
DOC
echo '#pragma once' >"$tree/src/low/a.h"
echo '#include <vector>' >>"$tree/src/low/a.h"
printf '#include "high/b.h"\n#include "low/a.h"\n#include "game/state/r.h"\n' >"$tree/src/high/b.cpp"
echo '#pragma once' >"$tree/src/high/b.h"
echo '#include "low/a.h"' >"$tree/src/game/state/r.h"
printf '#include "game/base/s.h"\n#include "game/state/r.h"\n#include "high/b.h"\n' \
  >"$tree/src/game/base/s.cpp"
echo '#pragma once' >"$tree/src/game/base/s.h"
printf '#include "game/base/s.h"\n#include "game/shell/t.h"\n' >"$tree/src/game/shell/t.cpp"
echo '#pragma once' >"$tree/src/game/shell/t.h"
echo '#include "game/shell/t.h"' >"$tree/src/game/main.cpp"
expect pass "$tree" "a tree in order"

plant() {  # plant FILE LINE WHAT REPORT
  local kept=$tree/$1.kept
  if [[ -e $tree/$1 ]]; then cp "$tree/$1" "$kept"; else : >"$kept"; fi
  echo "$2" >>"$tree/$1"
  expect fail "$tree" "$3" "$4"
  if [[ -s $kept ]]; then mv "$kept" "$tree/$1"; else rm -f "$kept" "$tree/$1"; fi
}
plant src/low/a.h '#include "high/b.h"' "a bottom layer including a higher one" \
  'src/low/a.h:3: includes high/b.h, a layer above low'
plant src/game/state/r.h '#include "game/base/s.h"' "the shared records including the game" \
  'includes game/base/s.h, a layer above game/state'
plant src/high/b.h '#include "game/base/s.h"' "a layer below the game including it" \
  'includes game/base/s.h, a layer above high'
plant src/game/base/s.h '#include "game/shell/t.h"' "a game folder including a higher one" \
  'src/game/base/s.h:2: includes game/shell/t.h, a folder above game/base'
plant src/game/base/s.cpp '#  include "game/shell/t.h"' "an include spelled with spaces" \
  'a folder above game/base'
mkdir -p "$tree/src/game/stray"
plant src/game/stray/u.cpp '#include "game/base/s.h"' "a game folder in no order" \
  'src/game/stray/u.cpp: in no folder of the game order'
expect pass "$tree" "the tree once the plants are gone"

((failures == 0)) && echo "include order: all cases passed"
exit $((failures > 0))
