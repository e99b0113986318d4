// The samples of the front end's bank; data/sound/effects.txt says what each sounds like.
#pragma once

enum class Sound {
  kIconHover = 0,
  kClick = 1,
  kSliderRun = 2,  // a loop
  kSliderStep = 3,
  kCancel = 5,
  kAccept = 6,
  kTransitionIn = 7,
  kTransitionOut = 8,
  kDialog = 9,
  kHint = 10,
  kKey = 11,
  kEnter = 12,
  kPrevious = 15,
  kNext = 16,
  kSelect = 17,
  kTextClick = 18,
  kPopupList = 19,
  kButton = 20,
};
