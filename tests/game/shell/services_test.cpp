// The version, background loading and the memory report.

#include <gmock/gmock.h>

#include <cstring>
#include <future>

#include "game/base/version.h"
#include "game/shell/async_load.h"
#include "game/shell/memory_report.h"
#include "platform/file.h"
#include "platform/window.h"
#include "support/game_fixture.h"
#include "vaun/core/memory/memory_pool.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Services = GameTest;

TEST_F(Services, TheVersionComesFromTheProgramsResource) {
  EXPECT_EQ(VERSION_GetString("ProductName"), nullptr);
  ASSERT_TRUE(VERSION_Read());
  EXPECT_STREQ(VERSION_GetString("ProductName"), "Kov Zuno 2000");
  EXPECT_EQ(VERSION_GetString("Product"), nullptr);
  int part[4];
  VERSION_GetFileVersion(&part[0], &part[1], &part[2], &part[3]);
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", part[0], part[1], part[2], part[3]);
  EXPECT_STREQ(VERSION_GetString("FileVersion"), text);
  VERSION_Free();
}

// The promise travels as the caller's value, so a load that loses it never ends.
std::optional<std::string> LoadInBackground(const char* path) {
  using Promise = std::promise<void*>;
  auto* promise = new Promise;
  std::future<void*> loaded = promise->get_future();
  ASYNC_LoadFile(path, reinterpret_cast<intptr_t>(promise), 100, [](intptr_t value, void* buffer) {
    std::unique_ptr<Promise>(reinterpret_cast<Promise*>(value))->set_value(buffer);
  });
  const MemPtr<char> buffer(static_cast<char*>(loaded.get()));
  if (!buffer) return {};
  return std::string(buffer.get(), MEM_blocksize(buffer.get()));
}

TEST_F(Services, BackgroundLoadsTellFailureFromSuccess) {
  WriteScratchFile("full", "contents");
  WriteScratchFile("empty", "");
  EXPECT_EQ(LoadInBackground("full"), "contents");
  const int allocated = MEMREPORT_TotalAllocated();
  EXPECT_EQ(LoadInBackground("empty"), "");
  EXPECT_EQ(LoadInBackground("missing"), std::nullopt);

  platform::SetFileFaultHook([](platform::FileOperation operation, std::string_view) {
    return operation == platform::FileOperation::kRead ? ERROR_GEN_FAILURE : ERROR_SUCCESS;
  });
  EXPECT_EQ(LoadInBackground("full"), std::nullopt);
  platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(MEMREPORT_TotalAllocated(), allocated);
}

TEST_F(Services, TheMemoryReportListsEveryBlock) {
  const int before = MEMREPORT_TotalAllocated();
  const MemPtr<void> block(MEM_alloc("listed", 100, 0));
  EXPECT_EQ(MEMREPORT_TotalAllocated(), before + 100);
  EXPECT_EQ(MEMREPORT_TotalFree(), MEM_totalfree());
  EXPECT_EQ(MEMREPORT_SendToConsole(), 0);

  static int32_t header[4];
  const WNDCLASSA console_class = {
      .lpfnWndProc = [](HWND, UINT message, WPARAM, LPARAM lparam) -> LRESULT {
        if (message != WM_COPYDATA) return 0;
        auto* data = reinterpret_cast<COPYDATASTRUCT*>(lparam);
        std::memcpy(header, data->lpData, sizeof header);
        return data->cbData;
      },
      .lpszClassName = "console"};
  RegisterClassA(&console_class);
  const HWND console = CreateWindowExA(0, "console", "Kov Debug Console", 0, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);

  MEM_blockheader(block.get())->tag = MemTag::kAbsorbed;
  const LRESULT size = MEMREPORT_SendToConsole();
  MEMREPORT_Write(true);
  MEM_blockheader(block.get())->tag = MemTag::kAllocated;
  DestroyWindow(console);

  EXPECT_THAT(header, ElementsAre(MEM_totalfree(), before + 100, (size - 16) / 88, 1));
  EXPECT_THAT(ReadScratchText("memdebug.txt"),
              testing::AllOf(HasSubstr(" BAD\n"), HasSubstr("  ok\n"), HasSubstr("   SPACE "),
                             HasSubstr("TOTAL ALLOCATED MEMORY: " + std::to_string(before + 100))));
}

}  // namespace
