#include "support/scratch_drive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/drive.h"

namespace fs = std::filesystem;

namespace {

// A death test runs in a child process, which inherits its parent's folder through this variable.
constexpr char kFolderVariable[] = "KOV_TEST_FOLDER";

fs::path g_folder;

class ScratchDrives : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    if (const char* inherited = std::getenv(kFolderVariable)) {
      g_folder = inherited;
    } else {
      std::string name = fs::temp_directory_path() / "kovtest-XXXXXX";
      if (!mkdtemp(name.data())) std::abort();
      g_folder = name;
      setenv(kFolderVariable, name.c_str(), 1);
    }
    platform::MountDrive(g_folder.string());
  }

  void OnTestEnd(const testing::TestInfo&) override {
    std::error_code ignored;
    fs::remove_all(g_folder, ignored);
    unsetenv(kFolderVariable);
  }
};

// Listeners hear nothing in a death test's child, so the drive is mounted here.
void MountInheritedFolder() {
  if (const char* inherited = std::getenv(kFolderVariable)) {
    g_folder = inherited;
    platform::MountDrive(inherited);
  }
}

}  // namespace

void InstallScratchDrives() {
  MountInheritedFolder();
  testing::UnitTest::GetInstance()->listeners().Append(new ScratchDrives);
}

const fs::path& ScratchFolder() { return g_folder; }

void CopyFromStage(std::string_view name) {
  const fs::path target = g_folder / name;
  fs::create_directories(target.parent_path());
  fs::copy(fs::path(KOV_STAGE_DIR) / name, target,
           fs::copy_options::recursive | fs::copy_options::skip_existing);
}

void WriteScratchFile(std::string_view name, std::string_view text) {
  const fs::path path = g_folder / name;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(text.data(), std::ssize(text));
}

void WriteScratchFile(std::string_view name, std::span<const uint8_t> bytes) {
  WriteScratchFile(name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string ReadScratchText(std::string_view name) {
  std::ostringstream text;
  text << std::ifstream(g_folder / name, std::ios::binary).rdbuf();
  return std::move(text).str();
}

std::vector<uint8_t> ReadScratchBytes(std::string_view name) {
  const std::string text = ReadScratchText(name);
  return {text.begin(), text.end()};
}
