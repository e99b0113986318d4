#include "platform/drive.h"

#include <gmock/gmock.h>

#include "platform/file.h"
#include "platform/folder.h"
#include "platform/mapping.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "support/scratch_drive.h"

namespace {

namespace fs = std::filesystem;
using platform::ReadWholeFile;

HANDLE Open(const char* name, DWORD access, DWORD share, DWORD disposition) {
  return CreateFileA(name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::vector<std::string> List(const char* pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(pattern, &found);
  for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found))
    names.push_back(found.cFileName);
  FindClose(search);
  return names;
}

TEST(Drive, EverySpellingOfANameIsOneFile) {
  WriteScratchFile("Saves/League.dbf", "rows");
  for (const char* name :
       {"saves\\LEAGUE.DBF", "c:/game/SAVES//league.dbf", "C:saves\\league.dbf.",
        "\\Game\\x\\..\\.\\saves\\league.dbf", "..\\..\\GAME\\saves\\league.dbf"})
    EXPECT_EQ(ReadWholeFile(name), "rows") << name;

  ASSERT_TRUE(SetCurrentDirectoryA("SAVES"));
  ASSERT_TRUE(platform::ReplaceWholeFile("LEAGUE.dbf", "new"));
  EXPECT_THAT(List("*.*"), testing::ElementsAre("League.dbf"));
  EXPECT_EQ(ReadScratchText("Saves/League.dbf"), "new");
}

TEST(Drive, ManySmallReadsFollowEveryChangeOfTheFile) {
  std::string model(40'000, 'a');
  WriteScratchFile("table", model);
  const HANDLE file = Open("table", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  const auto readAll = [&] {
    std::string text;
    char piece[7];
    DWORD done;
    while (platform::ReadFileAt(file, text.size(), piece, sizeof piece, &done) && done > 0)
      text.append(piece, done);
    return text;
  };
  EXPECT_TRUE(readAll() == model);

  const std::string more(30'000, 'b');
  DWORD done;
  ASSERT_TRUE(platform::WriteFileAt(file, 35'000, more.data(), more.size(), &done));
  model.replace(35'000, model.npos, more);
  EXPECT_TRUE(readAll() == model);

  for (size_t length : {50'001, 20'003, 0}) {
    fs::resize_file(ScratchFolder() / "table", length);  // behind the handle's back
    EXPECT_TRUE(readAll() == model.substr(0, length)) << length;
  }
  CloseHandle(file);
}

TEST(Drive, NoNameLeadsOutside) {
  WriteScratchFile("secret", "outside");
  WriteScratchFile("inner/file", "inside");
  platform::MountDrive(ScratchFolder() / "inner");
  const std::string absolute = ScratchFolder() / "secret";
  for (const char* name : {"..\\secret", "../../../secret", "x/../../secret", ".. \\secret",
                           "...\\secret", "C:\\secret", "D:\\GAME\\file", "\\\\host\\share\\secret",
                           "C:\\GAME\\..\\secret", "/etc/passwd", absolute.c_str(), ""}) {
    EXPECT_EQ(Open(name, GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE) << name;
    EXPECT_FALSE(DeleteFileA(name)) << name;
    EXPECT_THAT(List(name), testing::IsEmpty()) << name;
  }
  EXPECT_FALSE(CopyFileA("file", "..\\secret", FALSE));
  EXPECT_THAT(List("..\\*"), testing::ElementsAre("GAME"));
  EXPECT_EQ(ReadScratchText("secret"), "outside");
}

TEST(Drive, OpeningFailsWithItsReasonAndHarmsNothing) {
  WriteScratchFile("table", "rows");
  const auto error = [](const char* name, DWORD access, DWORD disposition) {
    EXPECT_EQ(Open(name, access, FILE_SHARE_READ, disposition), INVALID_HANDLE_VALUE);
    return GetLastError();
  };
  EXPECT_EQ(error("none", GENERIC_READ, OPEN_EXISTING), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(error("no\\folder", GENERIC_WRITE, CREATE_ALWAYS), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(error("TABLE", GENERIC_WRITE, CREATE_NEW), ERROR_FILE_EXISTS);

  const HANDLE reader = Open("table", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_EQ(error("table", GENERIC_WRITE, CREATE_ALWAYS), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(platform::ReplaceWholeFile("table", ""));
  EXPECT_TRUE(CloseHandle(reader));
  EXPECT_FALSE(CloseHandle(reader));

  fs::permissions(ScratchFolder() / "table", fs::perms::owner_read);
  EXPECT_EQ(error("table", GENERIC_WRITE, CREATE_ALWAYS), ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadScratchText("table"), "rows");
}

TEST(Drive, AFileIsWrittenCutAndMapped) {
  const HANDLE file = Open("data", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  DWORD done;
  ASSERT_TRUE(WriteFile(file, "abcdef", 6, &done, nullptr));
  EXPECT_EQ(SetFilePointer(file, -7, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_CURRENT), 4u);
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 4u);

  const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
  auto* const view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  CloseHandle(mapping);
  CloseHandle(file);
  ASSERT_NE(view, nullptr);
  view[0] = 'A';
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_EQ(ReadWholeFile("data"), "Abcd");
}

TEST(Profile, AChangeKeepsTheRestOfTheFile) {
  WriteScratchFile("a.ini",
                   "; note\n[Options]\n Volume = 7x\nname=\"A B\"\nempty=\n\n[other]\nk=1");
  char text[3];
  EXPECT_EQ(GetPrivateProfileIntA("OPTIONS", "volume", 1, "A.INI"), 7);
  EXPECT_EQ(GetPrivateProfileIntA("options", "name", 1, "a.ini"), 0);
  EXPECT_EQ(GetPrivateProfileIntA("options", "empty", -1, "a.ini"), -1);
  EXPECT_EQ(GetPrivateProfileIntA("options", "k", -1, "a.ini"), -1);
  EXPECT_EQ(GetPrivateProfileStringA("options", "name", "", text, sizeof text, "a.ini"), 2u);
  EXPECT_STREQ(text, "A ");

  EXPECT_TRUE(WritePrivateProfileStringA("options", "VOLUME", "9", "a.ini"));
  EXPECT_TRUE(WritePrivateProfileStringA("options", "new", "1\n[evil]", "a.ini"));
  EXPECT_TRUE(WritePrivateProfileStringA("options", "empty", nullptr, "a.ini"));
  const std::string expected =
      "; note\r\n[Options]\r\nVolume=9\r\nname=\"A B\"\r\nnew=1\r\n\r\n[other]\r\nk=1\r\n";
  EXPECT_EQ(ReadScratchText("a.ini"), expected);

  platform::SetFileFaultHook([](platform::FileOperation operation, std::string_view) {
    return operation == platform::FileOperation::kWrite ? ERROR_DISK_FULL : ERROR_SUCCESS;
  });
  EXPECT_FALSE(WritePrivateProfileStringA("other", nullptr, nullptr, "a.ini"));
  platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(ReadScratchText("a.ini"), expected);
}

TEST(Registry, ReadsTheInstallFoldersFile) {
  WriteScratchFile("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker]\nDriver=dx\n");
  HKEY key;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Maker", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\maker", 0, KEY_READ, &key), ERROR_SUCCESS);
  char value[3];
  DWORD size = 2;
  EXPECT_EQ(RegQueryValueExA(key, "driver", nullptr, nullptr, value, &size), ERROR_MORE_DATA);
  EXPECT_EQ(RegQueryValueExA(key, "driver", nullptr, nullptr, value, &size), ERROR_SUCCESS);
  EXPECT_STREQ(value, "dx");
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST(Text, EveryGameCharacterSurvivesUtf8) {
  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
  EXPECT_EQ(platform::FromUtf8(platform::ToUtf8(all)), all);
  EXPECT_EQ(platform::FromUtf8("€é→\xC3"), "\x80\xE9??");
}

}  // namespace
