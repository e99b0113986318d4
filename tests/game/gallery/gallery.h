// A screen that holds every kind of control, and notes what they report.
#pragma once

#include <string>

#include "game/driver/game_run.h"
#include "game/frontend/layout/layout.h"

namespace gallery {

// The objects of the gallery's layout, by index, as its source in gallery.cpp names them.
enum Object {
  kBanner,
  kHint,
  kButton,
  kFirstRadio,
  kSecondRadio,
  kCheckBox,
  kMulti,
  kMultiList,
  kFirstField,
  kSecondField,
  kKnob,
  kGauge,
  kArrows,
  kProgress,
  kGrid,
  kGridRows,
  kGridColumns,
  kLogo,
  kPortrait,
  kPosition,
  kWeight,
  kArt,
  kMovie,
  kListButton,
  kList,
  kCourtButton,
  kRule,
};

constexpr int kRowCount = 40;    // of the grid and of the pop-up list
constexpr int kRowHeight = 18;   // of the grid
constexpr int kMovieGrey = 100;  // of 127

// Installs the game with the gallery in place of game set-up, and of the statistics screens.
Start Install(const std::string& driver, Language language = kEnglish);

// Null while the screen is not built.
lminst* Layout();

// Notes "WHAT:VALUE". Taking the notes gives all since the last time, with blanks between.
void Note(const std::string& what, int value);
std::string TakeNotes();

}  // namespace gallery
