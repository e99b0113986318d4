// Every test program starts without a display or a sound device, on an empty drive of its own,
// and with names of shared objects that only it and the programs it starts see.

#include <gmock/gmock.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/test_names.h"
#include "support/scratch_drive.h"

int main(int argc, char** argv) {
  setenv("KOV_HEADLESS", "1", 0);
  setenv("KOV_TEST_SCOPE", ("test" + std::to_string(getpid())).c_str(), 0);
  platform::ScopeSharedNames(getenv("KOV_TEST_SCOPE"));
  testing::InitGoogleMock(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  InstallScratchDrives();
  return RUN_ALL_TESTS();
}
