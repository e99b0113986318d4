// The referee on court: where he stands, and the signals that the event hooks start, each a clip on
// his body that plays once from its start, after which he stands again. Nothing happens while he
// is off the court (the referee option is off) or for a clip that the bank lacks. Game thread.
#pragma once

struct ACTOR;

// Keeps him out of bounds on the far sideline, across the court from the cameras, level with the
// ball and facing the play; he walks there at an official's pace. Once a tick.
void REF_Follow(ACTOR* referee);
// Puts him there at once, at the start of a match.
void REF_Place(ACTOR* referee);

void REF_MakeCall(ACTOR* referee, int clip);
// A fist held up at a called foul.
void REF_SignalFoul(ACTOR* referee);
// The hands made into a T when a side calls a time-out.
void REF_TimeoutGesture(ACTOR* referee);
// The signal that he is making, or -1 when he makes none.
int REF_Signal(const ACTOR* referee);

// Fills the referee's entries of the hooks' views for the match's referee.
void REF_FillHookViews();
