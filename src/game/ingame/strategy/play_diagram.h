// The play assignments of the controllers and the diagram that animates a play on a half court:
// the choices that an assignment steps through, the defaults of a controller, and the markers'
// motion from the match's play tables, in 16.16 pixels. Plain records; the screen's thread.
#pragma once

#include <cstdint>
#include <span>

#include "game/state/play_tables.h"
#include "game/state/user.h"

constexpr int kAssignments = 8;
constexpr int kOffensiveChoices = 132;
constexpr int kDefensiveChoices = 9;
constexpr int kChoiceTextSize = 80;

// What an assignment control offers: a set and a play of it (0 lets the match choose), or a
// defensive set.
struct PlayChoice {
  uint8_t set, play;
  char text[kChoiceTextSize];
};

// The offensive sets' name keys, and how many plays each has.
const char* STRATEGY_OffensiveSetName(int set);
int STRATEGY_OffensivePlays(int set);
const char* STRATEGY_DefensiveSetName(int set);

// Fills the choices of offence or defence, with their texts in the current language; returns how
// many.
int STRATEGY_BuildChoices(bool defence, std::span<PlayChoice, kOffensiveChoices> choices);

// The choice that a controller's assignment n holds; the first when none matches.
int STRATEGY_FindChoice(bool defence, const ControllerSlot& slot, int n,
                        std::span<const PlayChoice> choices);
// Writes a choice into assignment n.
void STRATEGY_Assign(bool defence, ControllerSlot& slot, int n, const PlayChoice& choice);

// A controller that belongs to no stored user gets the defensive sets 6, 8, 5, 0-4, the two
// dynamic plays and the six plays of his side's team row.
void STRATEGY_SetDefaults(int slot, bool away);

// Whether a choice shows a play in the diagram: an offensive play of its own, or one of the first
// five defensive sets.
bool STRATEGY_Animates(bool defence, const PlayChoice& choice);

struct DiagramMarker {
  bool visible;
  int32_t x, y;    // 16.16 from the diagram's centre, y up the court
  int32_t dx, dy;  // a frame's step
  int32_t tx, ty;  // where the step ends
};

constexpr int kDiagramPause = 20;  // frames between two showings of a play

struct PlayDiagram {
  int width, height;  // of the court's picture
  bool defence;
  const PLAYSTEP* steps;
  const PLAYKEY* paths[kPlayers];      // null for a player without one
  const PLAYKEY* attackers[kPlayers];  // the defensive diagram's five on offence
  DiagramMarker player[kPlayers], attacker[kPlayers], ball;
  int holder, next;  // of the ball
  bool passing;
  int frames;  // left in the step
  int step;
  int pause;
  bool animating;
};

// Begins a play, or a defensive set; or stops and leaves the court bare.
void DIAGRAM_StartPlay(PlayDiagram& diagram, const OFFENSIVEPLAY& play);
void DIAGRAM_StartSet(PlayDiagram& diagram, const DEFENSIVESET& set);
void DIAGRAM_Stop(PlayDiagram& diagram);

// One frame of the animation; false while it pauses and nothing is to be drawn.
bool DIAGRAM_Tick(PlayDiagram& diagram);

// Where a marker is drawn in the court's picture.
inline int DIAGRAM_ScreenX(const PlayDiagram& d, const DiagramMarker& m) {
  return d.width / 2 + (m.x >> 16);
}
inline int DIAGRAM_ScreenY(const PlayDiagram& d, const DiagramMarker& m) {
  return d.height / 2 - (m.y >> 16);
}
