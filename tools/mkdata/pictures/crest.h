// Team crests: an emblem of data/league/emblems.txt on a badge, in the team's colours.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "mkdata/draw/outline.h"
#include "mkdata/league/teams.h"

namespace mkdata {

class CrestPainter {
 public:
  CrestPainter();

  // Each fills a square of that side.
  void DrawCrest(Canvas& canvas, const Team& team, Point centre, double side) const;
  void DrawEmblem(Canvas& canvas, const Team& team, Point centre, double side) const;

 private:
  struct Layer {
    int ink;
    int turns;
    double line_width;  // 0 for a filled shape
    Outline outline;
  };

  static Layer ReadLayer(const Row& row);
  static void Trace(Canvas& canvas, const Layer& layer);

  std::map<std::string, std::vector<Layer>> emblems_;
};

// The near-black of a team's outlines.
Colour DarkOf(const Team& team);
// The brighter of its colours, for lettering on that.
Colour BrightOf(const Team& team);

}  // namespace mkdata
