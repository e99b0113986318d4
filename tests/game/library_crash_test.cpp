// A crash inside the loader, in the real window, whose thread the exit joins.

#include <cstdio>
#include <cstdlib>

#include "game/driver/game_run.h"
#include "platform/message_box.h"
#include "support/x_server.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// A library that faults while the loader starts it holds the loader's lock, which the window's
// thread wants as it closes: the program still ends once the crash's boxes are shown.
TEST(Crash, InALibrarysStartUpEndsTheProgramAfterItsBoxes) {
  ASSERT_TRUE(StartServer());
  InstallGame();
  fs::copy_file(FAULTING_LIBRARY, ScratchFolder() / "quillet.dll",
                fs::copy_options::overwrite_existing);
  const auto answer_yes = [] {
    platform::SetMessageBoxHook([](const char* text, const char* caption, UINT) {
      std::fprintf(stderr, "%s: %s\n", caption, text);
      return IDYES;
    });
  };
  const Ending ending =
      Play({.prepare = answer_yes, .exit_code = 1, .longest_run = std::chrono::seconds(20)});
  EXPECT_THAT(ending.messages, HasSubstr("Unhandled Exception 0xC0000005"));
  EXPECT_THAT(ending.messages, HasSubstr("Dump file saved to"));
  setenv("KOV_HEADLESS", "1", 1);  // as the other tests of the program run
}

}  // namespace
