// Screenshots, the temporary folder, and the file and palette services.

#include <gmock/gmock.h>

#include "game/base/pcutil.h"
#include "game/base/screenshot.h"
#include "game/base/tempdir.h"
#include "platform/file.h"
#include "support/driver_test.h"
#include "support/game_fixture.h"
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

}  // namespace
