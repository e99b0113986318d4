#include "game/ingame/menus/lineup_text.h"

#include <iterator>

#include "game/league/players/player_text.h"

namespace menus {

const char* PositionKey(int position) {
  constexpr const char* kKeys[] = {"GLOBALTXT_C", "GLOBALTXT_PF", "GLOBALTXT_SF", "GLOBALTXT_SG",
                                   "GLOBALTXT_PG"};
  return position >= 0 && position < static_cast<int>(std::size(kKeys)) ? kKeys[position] : "";
}

const char* ShortName(const SEPLAYER& player) {
  static char name[256];
  SEPLAYER copy = player;
  se_playr_text(kStatInitialAndName, &copy, name, sizeof name);
  return name;
}

}  // namespace menus
