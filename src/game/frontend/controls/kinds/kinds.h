// The kinds of control. Each copies a descriptor of its record into a new block with the tag.
#pragma once

namespace voct {

class Control;
using Maker = Control*(const char* tag, const void* descriptor);

Maker MakePanel;
Maker MakeButton;
Maker MakeCheckBox;
Maker MakeMultiButton;
Maker MakeText;
Maker MakeBanner;
Maker MakeRectangle;
Maker MakeArt;
Maker MakeLogo;
Maker MakePortrait;
Maker MakeMovie;
Maker MakeSlider;
Maker MakeProgressBar;
Maker MakeGrid;

}  // namespace voct
