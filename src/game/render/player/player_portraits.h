// A player's portrait in 3D: his figure standing in a card of his team's colours (a gradient
// panel under a two-tone frame), his jersey number in the corner and his name on a dark strip
// under it. The figure of portrait i is object i with draw slot i, and its card the colours of look
// record i. Game thread.
#pragma once

#include <cstdint>

struct ACTOR;
struct PLAYERLOOK;
struct SEPLAYER;
struct SETEAM;

namespace plrportrait {

constexpr int kPortraits = 8;

// The flags of Portrait_DrawPlayer: the first size that is set wins.
enum Flag : int {
  kSmall = 0x1,
  kMedium = 0x2,
  kLarge = 0x4,
  kNameStrip = 0x8,
  kNumber = 0x10,
  kFree = 0x20,
};

}  // namespace plrportrait

// The front end's portrait i shows a player: the figure of draw slot i wears his look (his face
// and head in his team's away uniform), look record i takes him and his team's card, and the
// figure starts its idle again. Nothing is painted again for the player whom it shows already.
// Game thread, under FELOCK.
void Portrait_ShowPlayer(int index, const SEPLAYER& player, const SETEAM& team);

// The sizes of a flags word, in pixels of the screen: the card, the name strip, and which name
// field and font it takes; false for flags without a size.
struct PORTRAITSIZE {
  int cardwidth, cardheight, stripheight;
  int namefield, font, shadow;
};
bool Portrait_Size(int flags, int width, int height, PORTRAITSIZE* size);

// The rectangle cut to the screen; false when none of it is on the screen.
bool Portrait_Clip(int* x, int* y, int* width, int* height, int screenwidth, int screenheight);

void Portrait_DrawPanel(int x, int y, int width, int height, const PLAYERLOOK& look);
void Portrait_DrawFrame(int x, int y, int width, int height, const PLAYERLOOK& look);
// The number as the card prints it: "00" when the byte's top bit is set.
void Portrait_NumberText(int8_t number, char out[8]);

// The whole portrait of the figure's player with its top left at (x, y); the width and height are
// the caller's rectangle, which the figure's view fills. Nothing for a figure without a player.
void Portrait_DrawPlayer(int index, int x, int y, int width, int height, int flags);

// The figures' idle animation, which stands above the renderer: the viewer fills it. `choose`
// gives figure i the player and starts his idle; `advance` moves the figures on by the time since
// the last call, all of them in a staged frame, else only figure count - 1; `randomface` blinks
// and pulls faces now and then. Over a match the figures are the actor table's objects 0-7, which
// `reset` puts in their standing clip, `startidle` starts idling, and `present` poses as the
// player of the game.
struct PORTRAITFIGURES {
  void (*choose)(int index, SEPLAYER* player);
  void (*advance)(int count);
  void (*randomface)(int index);
  void (*reset)(ACTOR* actor);
  void (*startidle)(ACTOR* actor);
  void (*present)(ACTOR* actor);
};
inline PORTRAITFIGURES g_portraitFigures{};
// The front end's portrait queue advances the figures through this, before it draws them.
void Portrait_AdvanceFigures(int count);
