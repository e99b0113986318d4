// The crowd's pictures in "crdanim.viv": the whole-crowd sheets of the three moods
// ("lowcrowd.fsh", and one a decade for the old hall, "70lohist.fsh"), and the people that the
// animated crowd puts into its cells, one file each
// ("AUD00.FSH" ...), of 45 frames: 15 seated, 15 clapping, 15 on their feet.

#include <cstdio>
#include <string>
#include <vector>

#include "mkdata/draw/spectators.h"
#include "mkdata/formats/archive.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/league/teams.h"
#include "mkdata/output.h"

namespace mkdata {
namespace {

constexpr int kSheetSide = 256;
constexpr int kColumns = kSheetSide / kCellWidth;  // 8 people across
constexpr int kRows = kSheetSide / kCellHeight;    // 4 frames down
constexpr int kPeopleFiles = 51;
constexpr int kNeverUsedFile = 39;
constexpr int kFloorPeople = 100;  // their numbers start here, so that they look otherwise
constexpr int kOldHallPeople = 300;

// A sheet of eight people a row, each row a frame further on, as the strip animation steps; a
// decade's crowd in the old hall are other people.
Canvas Sheet(int state, bool floor, int people = 0) {
  Canvas sheet(kSheetSide, kSheetSide);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const double x = column * kCellWidth, y = row * kCellHeight;
      if (!floor) DrawSeat(sheet, x, y);
      const int frame = row * kSpectatorFrames / kRows;
      DrawSpectator(sheet, x, y, people + column + (floor ? kFloorPeople : 0), state, frame, floor);
    }
  return sheet;
}

Bytes PersonFile(int who) {
  ShapeFile file;
  for (int state = 0; state < kSpectatorStates; ++state)
    for (int frame = 0; frame < kSpectatorFrames; ++frame) {
      Canvas cell(kCellWidth, kCellHeight);
      DrawSpectator(cell, 0, 0, who, state, frame);
      char name[8];
      std::snprintf(name, sizeof name, "t%03d", state * kSpectatorFrames + frame);
      file.Add(name, cell);
    }
  return file.Finish();
}

}  // namespace

void BuildSpectators() {
  std::vector<ArchiveEntry> entries;
  const char* kSeatNames[] = {"tsea", "tseb", "tsec"};
  const char* kFloorNames[] = {"tfla", "tflb", "tflc"};
  const auto mood_sheets = [&](int people) {
    ShapeFile moods;
    for (int state = 0; state < kSpectatorStates; ++state) {
      moods.Add(kSeatNames[state], Sheet(state, false, people));
      moods.Add(kFloorNames[state], Sheet(state, true, people));
    }
    return moods.Finish();
  };
  entries.push_back({"lowcrowd.fsh", mood_sheets(0)});
  // The old hall's, one a decade of the historic teams.
  int people = kOldHallPeople;
  for (const Team& team : ReadTeams())
    if (team.row.TEAMCODE == kHistoricalTeam) {
      entries.push_back({team.FileCode() + "lohist.fsh", mood_sheets(people)});
      people += kColumns;
    }
  for (int who = 0; who < kPeopleFiles; ++who) {
    if (who == kNeverUsedFile) continue;
    char name[16];
    std::snprintf(name, sizeof name, "AUD%02d.FSH", who);
    entries.push_back({name, PersonFile(who)});
  }
  WriteData("miscgame", "crdanim.viv", Archive(entries));
}

}  // namespace mkdata
