// Every test program starts without a display or a sound device, on an empty drive of its own.

#include <gmock/gmock.h>

#include <cstdlib>

#include "support/scratch_drive.h"

int main(int argc, char** argv) {
  setenv("KOV_HEADLESS", "1", 0);
  testing::InitGoogleMock(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  InstallScratchDrives();
  return RUN_ALL_TESTS();
}
