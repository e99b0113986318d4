// The picture that the player sees. Every call may come from any thread, and none waits for the
// window thread. With KOV_HEADLESS=1, or no display to open, frames only go to memory.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct DisplayMode {
  int width;
  int height;
  int refresh_rate;  // in Hz
  int depth;         // bits a pixel; 0 when the host does not say
};

// The player's desktop; 1280 x 1024 at 60 Hz when there is none.
DisplayMode DesktopMode();

// Sets the picture's size and makes it black. The main window's client area takes that size, and so
// does the screen while that window fills it; the real window scales the picture to fit.
// False for a size outside 1..4096.
bool SetDisplayMode(int width, int height);

// Gives the screen the desktop's size again.
void RestoreDisplayMode();

// From now on the real pointer, on its way across the picture, covers this much of the client area.
// For a program that scales its picture up and keeps its windows' size. Zeros undo it.
void SetPointerArea(int width, int height);

// Shows a frame of 565 pixels whose rows are `pitch` bytes apart. It is copied before the call
// returns; a frame that the display had no time for is replaced by the next.
void PresentFrame(const uint16_t* pixels, int width, int height, int pitch);

// Shows a whole page of 565 pixels, rows without gaps, without copying it: the caller leaves the
// page as it is, and in place, until it shows another frame or calls KeepPresentedPage for it.
// Drawing another page meanwhile is free; the display reads this one only when asked for it.
void PresentPage(const uint16_t* pixels, int width, int height);

// Copies the page that PresentPage shows now, if it is `pixels`, so that its owner may change or
// free it; the display goes on showing the copy.
void KeepPresentedPage(const uint16_t* pixels);

// Sleeps on the platform clock until the display's next refresh. Once a frame, it paces the game.
void WaitForVerticalBlank();

// How far the present refresh has come, from 0 up to 1.
double RefreshPhase();

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;  // 565, rows without gaps

  uint16_t at(int x, int y) const { return pixels[y * width + x]; }
};

// A copy of the frame that is shown now, and the number of frames presented so far.
Frame ShownFrame();
uint64_t PresentedFrameCount();

}  // namespace platform
