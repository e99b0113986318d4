// What a match marks its players with: the coloured disc on the floor under each (the
// controller's colour, another shape while he holds the ball, pulsing while he is on a streak), and
// at his legs a label (his position, name, number or user, with the pass-button hint) over two
// fatigue bars. The indicator pass runs before the players and leaves each one's label anchor and
// disc on the screen for the label pass after them. The label pass lays the labels out so that
// none covers another or the disc of a player in this machine's hands: the labels of the players
// in a user's hands come first, then the ball's holder and the others from the ball outwards; a
// label moves up or down clear of those laid out before it, with a gap wider than a space between
// them so that two names never read as one, and one that finds no room near its player is left
// out of the frame. The label of a player in this machine's hands always stays in the picture. The
// discs of the players in this machine's hands are drawn over the others. Game thread.
#pragma once

#include <cstdint>

namespace plrmarks {

constexpr float kNoAnchor = -10000;
constexpr int kNoController = 8;
constexpr int kPlayers = 10;
constexpr int kFirstHiddenSlot = 11;  // a team slot from here on gets nothing
constexpr int kBarFull = 32767;       // a bar's value when it is full

// By controller number mod 4, then the colour of a player without one.
constexpr uint32_t kColours[5] = {0xE30000, 0x1737D8, 0x108D00, 0x931ABE, 0xC0C0C0};

}  // namespace plrmarks

// A box on the screen, in pixels; empty when it has no width or no height.
struct SCREENBOX {
  float left, top, right, bottom;
  bool Empty() const { return right <= left || bottom <= top; }
  bool Overlaps(const SCREENBOX& other) const {
    return !Empty() && !other.Empty() && left < other.right && other.left < right &&
           top < other.bottom && other.top < bottom;
  }
};

struct PLAYERMARK {
  float anchor[2];  // the label's place on the screen; plrmarks::kNoAnchor for none
  bool noindicator;
  SCREENBOX disc;   // what the indicator drawn this frame covers
  SCREENBOX label;  // the label and its bars as the label pass drew them
};
// The marks of the frame drawn last, and none for a frame that showed no scene: the last frame
// shown is where its labels stand.
inline PLAYERMARK g_playerMarks[plrmarks::kPlayers];

// Per controller: the pulse, 0-0.25, and the way it moves.
struct INDICATORPULSE {
  float value;
  int direction;
};
inline INDICATORPULSE g_indicatorPulses[plrmarks::kNoController + 1];

// The object id of the player that a user on the side controls, -1 for none: the first user of
// the side by user number.
int PLRMARK_UserPlayer(int side);
// Whether a user's player is this machine's: every user outside a network game; on the host the
// first four, on the joining side the others.
bool PLRMARK_IsLocalUser(int user);
// The controller number as this machine sees it: on the joining side of a network game the two
// halves of the eight are swapped, so that the local side's are always 0-3.
int PLRMARK_LocalController(int controller);

// No player is marked: what a frame that draws no scene leaves of them. The indicator pass
// starts from this.
void PLRMARK_ForgetMarks();
void RENDER_DrawIndicators();
void RENDER_PulseIndicator(int controller, int player);
// While held, no labels are drawn: a screen that shows the match in a picture of its own (the
// replay's) draws the frame with its own fonts and labels.
void PLRMARK_HoldLabels(bool held);
void RENDER_DrawLabels();
void RENDER_DrawFatigueBars(float x, float y, int player);
// A bar of `value` (0-plrmarks::kBarFull) in the colour of its width: 27 units and more, 14 to
// 26, below 14.
void RENDER_DrawBar(int value, float x, float y, uint32_t high, uint32_t middle, uint32_t low);

// The width in units (of 40) of a bar, and its colour.
int PLRMARK_BarWidth(int value);
uint32_t PLRMARK_BarColour(int width, uint32_t high, uint32_t middle, uint32_t low);
// A player's energy, kept on the box score's scale, on the bar's.
int PLRMARK_EnergyOnBar(int energy);
// The label's text for a player by the star_ids setting; false for none.
bool PLRMARK_LabelText(int player, char* out, int size);

// The texts of the four pass buttons, looked up when a match's resources are loaded.
void PLRMARK_LoadButtonTexts();
