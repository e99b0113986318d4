#include <gmock/gmock.h>

#include "platform/message_box.h"
#include "support/runtime.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/diagnostics/mono_screen.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/machine/system.h"

namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;

void Say(const char* text) { std::fputs(text, stderr); }

int SayBox(const char* text, const char* caption, UINT) {
  std::fprintf(stderr, "[%s|%s]", caption, text);
  return IDOK;
}

TEST(ErrorDeathTest, AFatalErrorShowsItsBoxRunsTheExitHandlersAndFails) {
  const auto fail = [] {
    platform::SetMessageBoxHook(SayBox);
    SYS_atexit([] { Say("first"); });
    SYS_atexit([] { Say("second,"); });
    ERRORHOOK.location_switch = true;
    ERRORHOOK.error_count = 1;
    ERRORHOOK.display_abort_callback = []() -> CRITSECT* { return Say("display,"), nullptr; };
    ERRORHOOK.before_box_callback = [] { Say(ERROR_abort("nested") == 1 ? "before," : ""); };
    ERRORHOOK.after_box_callback = [] { Say("after,"); };
    ERROR_report("TEST - BROKE %d", 7);
  };
  EXPECT_EXIT(fail(), ExitedWithCode(1),
              R"(display,before,\[Abort from file ".*diagnostics_test.cpp", line [0-9]+\|)"
              R"(TEST - BROKE 7\]after,second,first)");
}

TEST(ErrorDeathTest, AnotherThreadFailsWithoutTheExitHandlers) {
  const auto fail = [] {
    THREAD_init(0);
    platform::SetMessageBoxHook(SayBox);
    SYS_atexit([] { Say("handler"); });
    std::thread([] { ERROR_abort("elsewhere"); }).join();
  };
  EXPECT_EXIT(fail(), ExitedWithCode(1), R"(\[Abort Message\|elsewhere\]$)");
}

TEST(Error, ACallbackMayDealWithItAndLongMessagesAreCut) {
  ErrorCapture errors;
  EXPECT_EQ(ERROR_abort("%600s", ""), 0);
  EXPECT_EQ(ERROR_abort("again"), 0);
  EXPECT_THAT(errors.Take(), ElementsAre(std::string(507, ' '), "again"));
}

TEST(ErrorDeathTest, AnAssertionFollowsTheAnswer) {
  static int answer;
  platform::SetMessageBoxHook([](const char* text, const char* caption, UINT) {
    SayBox(text, caption, 0);
    return answer;
  });
  answer = IDRETRY;
  EXPECT_TRUE(ASSERT_fail("a.cpp", 1, "x"));
  answer = IDIGNORE;
  EXPECT_FALSE(ASSERT_fail("a.cpp", 1, "x"));
  answer = IDABORT;
  ASSERT(answer == IDABORT);
  EXPECT_EXIT(ASSERT(answer % 3 != 0), ExitedWithCode(1), "answer % 3 != 0 is FALSE");
  platform::SetMessageBoxHook(nullptr);
}

class PrintTest : public testing::Test {
 protected:
  ~PrintTest() override {
    ENV_set("PRINT_CHANNEL", "");
    ENV_set("PRINT_DEVICE", "");
    PRINT_reset();
  }
};

TEST_F(PrintTest, TheEnvironmentChoosesChannelsByPrefix) {
  constexpr uint64_t kAlert = 1 << kChannelAlert;
  const std::pair<const char*, uint64_t> cases[] = {
      {"", kAlert},
      {"xyz,-", kAlert},
      {"gr, -alert", 1 << kChannelGraphics},
      {"g", kAlert | 1 << kChannelGeneral},
      {"VAUN -memory", 0xFFFF & ~(1 << kChannelMemory)},
      {"a,-alert", ~kAlert},
  };
  for (const auto& [setting, expected] : cases) {
    ENV_set("PRINT_CHANNEL", setting);
    PRINT_reset();
    uint64_t on = 0;
    for (int i = 0; i < kChannelCount; ++i) on |= uint64_t{PRINT_ischannelon(i)} << i;
    EXPECT_EQ(on, expected) << setting;
  }
}

TEST_F(PrintTest, TextReachesEnabledDevicesAsItStands) {
  static std::vector<std::string> lines;
  lines.clear();
  ENV_set("PRINT_DEVICE", "-console,log");
  PRINT_namedevice(kDeviceFirstFree, "log", [](int, const char* text) {
    lines.emplace_back(text);
    return 5;
  });
  EXPECT_FALSE(PRINT_isdeviceon(kDeviceConsole));
  DEBUG_printf("%s", "100%s");
  DEBUG_printf("%600s", "");
  PRINT_channel(kChannelAlert, "%600s", "");
  PRINT_channel(kChannelFile, "off");
  PRINT_channel(kChannelCount, "no such channel");
  EXPECT_THAT(lines, ElementsAre("100%s", std::string(511, ' '), std::string(255, ' ')));
  EXPECT_EQ(PRINT_devicecall(kDeviceFirstFree, 0, ""), 5);
  EXPECT_EQ(PRINT_devicecall(kDeviceFirstFree + 1, 0, ""), 0);
}

std::string Row(int row) {
  std::string text;
  for (int column = 0; column < kMonoColumns; ++column) {
    const char character = MONO_cell(column, row);
    text += character ? character : ' ';
  }
  return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(MonoScreen, ObeysControlsAndScrollsOnlyItsRegion) {
  MONO_puts(
      "\ftitle\r\nax\bb\tc\x0E\x70"
      "d\nthird\x0E");
  EXPECT_EQ(Row(1), "ab      cd");
  EXPECT_EQ(MONO_cell(8, 1), 0x0700 | 'c');
  EXPECT_EQ(MONO_cell(9, 1), 0x7000 | 'd');

  MONO_setscrolltop(1);
  MONO_printat(79, 24, "%s", "%y");
  EXPECT_EQ(Row(0), "title");
  EXPECT_EQ(Row(1), "third");
  EXPECT_EQ(Row(23), std::string(79, ' ') + "%");
  EXPECT_EQ(Row(24), "y");
}

}  // namespace
