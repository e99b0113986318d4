// A screen of one button in the middle that stands in for a screen of the game, mostly game set-up,
// in scripts about what lies beyond it. A click on the button wipes the screen out and goes on to
// the screen that `target` names.
#pragma once

#include <atomic>
#include <cstdint>

struct lminst;

namespace plain {

constexpr int kButton = 0;

inline std::atomic<int> target;   // where the button leads
inline std::atomic<int> entries;  // how often the screen has been entered

// Writes the screen's layout into the scratch install, before the game starts.
void WriteLayout();
// The screen's entry: it wipes in from the right, then takes clicks.
void Enter();
// The end of a transition out of it: frees the layout and goes to the screen `screen`.
void Leave(intptr_t screen);
// The layout while the screen is shown.
lminst* Layout();

}  // namespace plain
