// Screenshots, the temporary folder, the version, background loading and the memory report.

#include <gmock/gmock.h>

#include <future>

#include "game/base/pcutil.h"
#include "game/base/screenshot.h"
#include "game/base/tempdir.h"
#include "game/shell/async_load.h"
#include "game/shell/memory_report.h"
#include "game/shell/version.h"
#include "platform/file.h"
#include "platform/window.h"
#include "support/driver_test.h"
#include "support/game_fixture.h"
#include "vaun/core/memory/memory_pool.h"
#include "vaun/gfx/pixels/palette.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Services = GameTest;
using Screenshots = DriverTest;

TEST_P(Screenshots, TakeTheFirstFreeName) {
  FILESYS_init(0, 0, 0);
  WriteScratchFile("screenshots/scrn000.tga", "old");
  EXPECT_FALSE(SCREENSHOT_TakeIfRequested());
  SCREENSHOT_SetRequest(0, 1);
  EXPECT_TRUE(SCREENSHOT_TakeIfRequested());
  EXPECT_FALSE(SCREENSHOT_IsRequested(0));
  EXPECT_EQ(ReadScratchText("screenshots/scrn000.tga"), "old");
  EXPECT_GT(PCUTIL_FileSize("screenshots\\scrn001.tga"), 640 * 480 * 2);
}
RUN_WITH_EACH_DRIVER(Screenshots);

TEST_F(Services, TheTemporaryFolderDeletesOnlyItsOwnFiles) {
  char path[64];
  EXPECT_STREQ(tempdir_path(path, "a"), "");
  EXPECT_FALSE(tempdir_addfile("a", 0));

  tempdir_create();
  WriteScratchFile("kovtemp/network/a", "scratch");
  WriteScratchFile("kovtemp2", "kept");
  const std::string long_name(500, 'x');
  for (const char* name : {"kovtemp\\gone", long_name.c_str(), "kovtemp2", "kovtemp\\..\\kovtemp2"})
    EXPECT_TRUE(tempdir_addfile(name, 3));
  EXPECT_TRUE(tempdir_addfile(tempdir_path(path, "network\\a"), 3));
  tempdir_clear(4);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("tempdir_clear - Lists id is greater")));

  tempdir_exithandler();
  EXPECT_FALSE(PCUTIL_FileExists("kovtemp"));
  EXPECT_EQ(ReadScratchText("kovtemp2"), "kept");
}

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

TEST_F(Services, FilesDrivesAndThePalette) {
  WriteScratchFile("a", "first");
  WriteScratchFile("b", "second");
  EXPECT_FALSE(PCUTIL_CopyFile("a", "b", false));
  EXPECT_EQ(PCUTIL_FileSize("b"), 6);
  EXPECT_TRUE(PCUTIL_CopyFile("a", "b", true));
  EXPECT_EQ(PCUTIL_DeleteIfWritable("b"), 0);
  EXPECT_EQ(PCUTIL_DeleteIfWritable("b"), 1);
  EXPECT_TRUE(PCUTIL_DriveExists(PCUTIL_GetDrive()));
  EXPECT_GT(PCUTIL_DiskFree(PCUTIL_GetDrive()), 0);

  const auto excluded = [] { return std::ranges::count(PALETTE_usable(), false); };
  GFX_ExcludePaletteRange(10, 5);
  GFX_ExcludePaletteRange(20, -5);
  GFX_ExcludePaletteRange(253, 1000);
  EXPECT_EQ(excluded(), 8);
  GFX_ExcludePaletteRange(0, 0);
  EXPECT_EQ(excluded(), 2);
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
