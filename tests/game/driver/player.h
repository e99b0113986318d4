// What a script of Play can do. Each action waits until it is possible, and returns once the game
// has dealt with it and is idle again. A wait that lasts a minute fails the test and ends the run;
// the time in which a loaded machine keeps the game waiting for a processor does not count, and a
// frame of a match starts the minute afresh.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/player_input.h"
#include "platform/rect.h"

namespace player {

// An object of a layout. A plain index means the screen, overlay or dialog that takes input now.
struct Object {
  enum Place { kInFront, kOnPage, kOnToolbar };

  Object(int index, Place place = kInFront) : index(index), place(place) {}

  int index;
  Place place;
};

inline Object Toolbar(int index) { return {index, Object::kOnToolbar}; }

// Of a layout inside another, where both have an object of that index.
inline Object Page(int index) { return {index, Object::kOnPage}; }

// Waiting. The game is idle while nothing moves but the background and all input is handled.

void WaitUntilIdle();
void WaitForScreen(int id);
// Through a match to the screen after it, going on from the score and the quick statistics that
// each period ends with.
void PlayMatchUntil(int id);
void WaitUntil(const std::string& what, const std::function<bool()>& condition);
void WaitForFrames(int count);
void LetTimePass(int milliseconds);  // of the game's clock

// Looking

// Whether the object is shown, enabled and not covered.
bool CanClick(Object object);

// These also find a disabled object. The rectangle is in the main window's coordinates.
HWND WindowOf(Object object);
RECT RectOf(Object object);
std::string TextOf(Object object);

// The picture on the screen. When KOV_SHOTS names a folder, it is kept there as
// NAME_DRIVER_LANGUAGE.png.
platform::Frame Shot(const std::string& name);

// The pictures of the next frames in turn, each taken as it is shown: none is missed, however
// slowly the script looks at them.
std::vector<platform::Frame> NextFrames(int count);

// The mouse

void Click(Object object);
void ClickPrevious(Object multi_button);
void ClickNext(Object multi_button);
// Opens its list and clicks a row, counted from the first that is in view.
void PickFromList(Object multi_button, int row);
void ClickAt(POINT point);
void DoubleClickAt(POINT point);
void MoveTo(POINT point);
void Drag(POINT from, POINT to);
void TurnWheel(POINT over, int notches);

// The keyboard

void Press(int virtual_key);
void Type(std::string_view utf8);

// Reaching in

// Switches to a screen without leaving the one that is shown, as for an overlay. To see a full
// screen that no menu reaches, start with it.
void Open(int id);

// Each waits until the function has run: between two frames, or between two messages.
void OnGameThread(const std::function<void()>& function);
void OnWindowThread(const std::function<void()>& function);

// From the front end, before a match: `note` runs on the game thread after each tick of every
// match from then on. A script may not read the match's records while the game thread writes
// them, so it reads what `note` copies into atomics, or under a lock of its own.
void AfterEachTick(void (*note)());

// Ending. None of these returns: Play does.

[[noreturn]] void CloseWindow();
[[noreturn]] void PressKeysUntilExit();  // through the slides

// Does the last thing, which is to end the game.
[[noreturn]] void EndWith(const std::function<void()>& action);

}  // namespace player
