// The installed program, as a player starts it: from any folder, in a real window.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <map>
#include <optional>
#include <thread>

#include "support/scratch_drive.h"
#include "support/x_server.h"

namespace {

namespace fs = std::filesystem;

// The game's window is in the middle of the desktop.
constexpr int kWindowLeft = 320;
constexpr int kWindowTop = 120;
constexpr unsigned kLongestRunSeconds = 240;

void Install() {
  const std::string command = KOV_INSTALL_COMMAND " --prefix '" + ScratchFolder().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

pid_t StartGame() {
  // The desktop bus library, which SDL loads, keeps a buffer for good.
  WriteScratchFile("known_leaks", "leak:libdbus\n");
  setenv("LSAN_OPTIONS", ("suppressions=" + (ScratchFolder() / "known_leaks").string()).c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const pid_t game = fork();
  if (game == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(kLongestRunSeconds);
    fs::current_path("/");
    execl((ScratchFolder() / "kovwin").c_str(), "kovwin", "WINDOW", nullptr);
    _exit(1);
  }
  return game;
}

// Told from the opening pictures by the banner's corner and the toolbar's tick, both amber.
bool ShowsGameSetUp(Display* display) {
  const auto is_amber = [display](int x, int y) {
    const unsigned long rgb = ColourAt(display, kWindowLeft + x, kWindowTop + y);
    const unsigned long green = rgb >> 8 & 0xFF;
    return rgb >> 16 > 0xD0 && green > 0x80 && green < 0xE0 && (rgb & 0xFF) < 0x80;
  };
  return is_amber(24, 40) && is_amber(594, 460);
}

// Closes the window once it shows the game set-up, and returns the game's wait status.
int PlayUntilGameSetUp(Display* display) {
  const pid_t game = StartGame();
  int status = -1;
  while (!ShowsGameSetUp(display)) {
    if (waitpid(game, &status, WNOHANG) != 0) {
      ADD_FAILURE() << "The game ended before it showed the game set-up";
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  AskToClose(display, std::stoul(Player("search --onlyvisible --name 'Kov Zuno 2000'")));
  waitpid(game, &status, 0);
  return status;
}

TEST(InstalledGame, RunsFromAnyFolderAndANewInstallKeepsThePlayersFiles) {
  ASSERT_NO_FATAL_FAILURE(Install());
  ASSERT_TRUE(StartServer());
  Display* display = XOpenDisplay(nullptr);
  ASSERT_TRUE(display);
  EXPECT_EQ(PlayUntilGameSetUp(display), 0);
  XCloseDisplay(display);
  EXPECT_THAT(ReadScratchText("kov2000.ini"), testing::HasSubstr("firsttime=0"));

  // Whether or not the game ships a file of that name, the player's own now differs from it.
  std::map<std::string, std::string> players_files;
  for (const char* name : {"kov2000.ini", "devcfgs.ini", "registry.ini", "saves/league.sav"})
    players_files[name] = ReadScratchText(name) + "mine";
  for (const auto& file : fs::recursive_directory_iterator(ScratchFolder())) {
    const fs::path name = file.path().lexically_relative(ScratchFolder());
    if (name.parent_path() == "demo/dbdata" || name.extension() == ".gcd")
      players_files[name] = "mine";
  }
  for (const auto& [name, content] : players_files) WriteScratchFile(name, content);
  std::string table = ReadScratchText("install.dat");
  WriteScratchFile("install.dat", table.replace(table.rfind("ENGLISH"), table.npos, "FRENCH\n"));
  const std::string texts = ReadScratchText("demo/csv/global.csv");
  WriteScratchFile("demo/csv/global.csv", "damaged");

  Install();
  for (const auto& [name, content] : players_files)
    EXPECT_EQ(ReadScratchText(name), content) << name;
  EXPECT_THAT(ReadScratchText("install.dat"), testing::EndsWith("\nFRENCH\n"));
  EXPECT_EQ(ReadScratchText("demo/csv/global.csv"), texts) << "the game's own files are renewed";
}

}  // namespace
