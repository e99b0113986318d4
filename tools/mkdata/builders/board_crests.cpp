// The crests that the scoreboard shows beside each side's score and over its players' panel.

#include "mkdata/builders/scoreboard.h"
#include "mkdata/draw/canvas.h"
#include "mkdata/league/teams.h"
#include "mkdata/pictures/crest.h"

namespace mkdata {

std::vector<ArchiveEntry> BoardCrestFiles() {
  constexpr int kSide = 64;  // fits left of the board's clock and of a panel's title
  const CrestPainter painter;
  std::vector<ArchiveEntry> files;
  for (const Team& team : ReadTeams()) {
    Canvas crest(kSide, kSide);
    painter.DrawCrest(crest, team, {kSide / 2.0, kSide / 2.0}, kSide);
    files.push_back({team.FileCode() + "cmn.fsh",
                     Pack(ShapeFile().Add("slog", crest, Format::kIndexed).Finish())});
  }
  return files;
}

}  // namespace mkdata
