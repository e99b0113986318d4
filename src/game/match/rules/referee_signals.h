// The referee's signals, which the event hooks start: a clip on his body that plays once from its
// start, after which he stands again. Nothing happens while he is off the court (the referee
// option is off) or for a clip that the bank lacks. Game thread.
#pragma once

struct ACTOR;

void REF_MakeCall(ACTOR* referee, int clip);
// A fist held up at a called foul.
void REF_SignalFoul(ACTOR* referee);
// The hands made into a T when a side calls a time-out.
void REF_TimeoutGesture(ACTOR* referee);
// The signal that he is making, or -1 when he makes none.
int REF_Signal(const ACTOR* referee);

// Fills the referee's entries of the hooks' views for the match's referee.
void REF_FillHookViews();
