// The players' pictures.

#include "game/state/game_files.h"
#include "mkdata/builders/looks.h"
#include "mkdata/formats/archive.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"
#include "mkdata/pictures/portrait.h"

namespace mkdata {

void BuildPortraits() {
  const std::vector<Team> teams = ReadTeams();
  std::vector<ArchiveEntry> entries;
  const auto add = [&entries](const std::string& name, const Canvas& picture) {
    entries.push_back({name, Pack(PictureFile(picture, Format::kIndexedBlended))});
  };
  add(gamefile::kNoPortrait, Silhouette());
  for (const Player& player : ReadPlayers(teams))
    add(player.row.L_PORT, Portrait(player, teams[player.row.TEAM]));
  for (ArchiveEntry& entry : FaceFiles()) entries.push_back(std::move(entry));
  WriteData(gamefile::kPlayerArchive, Archive(entries));
}

}  // namespace mkdata
