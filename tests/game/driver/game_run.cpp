#include "game/driver/game_run.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "game/base/legal_picture.h"
#include "game/driver/run_state.h"
#include "game/frontend/frame.h"
#include "game/frontend/screen_switch.h"
#include "game/screens/screen_table.h"
#include "game/shell/application.h"
#include "game/shell/dispatcher.h"
#include "game/shell/movie_player.h"
#include "game/state/game_files.h"
#include "platform/clock.h"

namespace fs = std::filesystem;

// The crash handler does its work inside a signal handler, on purpose.
extern "C" [[gnu::visibility("default")]] const char* __tsan_default_options() {
  return "report_signal_unsafe=0";
}

namespace {

constexpr const char* kLanguageNames[] = {"english", "german", "french", "spanish", "italian"};
constexpr int kKilledBySignal = 128;

int g_first_screen;

class FailureRelay : public testing::EmptyTestEventListener {
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (result.failed()) g_run->failed = true;
  }
};

void SetLanguage(Language language) {
  std::string table = ReadScratchText("install.dat");
  table.erase(table.find_last_not_of("\r\n") + 1);
  table.erase(table.rfind('\n') + 1);
  WriteScratchFile("install.dat", table + kLanguageNames[language] + "\n");
}

// Takes the place of the legal screen, and does what the title screen would have done.
void SkipOpening() {
  APP_FreeLegal();
  FE_Init();
  SCREEN_Set(kScreenGameSetup);
  SCREEN_SetBackgroundTint(kScreenGameSetup);  // most screens keep the one that they find
  if (g_first_screen != kScreenGameSetup && !SCREEN_IsOverlay(g_first_screen))
    SCREEN_Set(g_first_screen);
}

void RunScript(const Start& start, const std::function<void()>& script) {
  if (!script) player::EndWith([] {});
  if (SCREEN_IsOverlay(start.screen)) {
    player::WaitForScreen(kScreenGameSetup);
    player::Open(start.screen);
  } else if (start.screen != kScreenFirstStart && start.screen != kScreenQuit) {
    player::WaitForScreen(start.screen);
  }
  script();
  player::CloseWindow();
}

[[noreturn]] void BeTheGame(const Start& start, const std::function<void()>& script) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  testing::UnitTest::GetInstance()->listeners().Append(new FailureRelay);
  g_shot_suffix = "_" + start.driver + "_" + kLanguageNames[start.language.value_or(kEnglish)];
  g_first_screen = start.screen;
  g_game_thread_id = gettid();  // WinMain runs on this thread
  platform::SetClockSpeed(start.clock_speed);

  SCREEN_FillTable();
  if (start.screen != kScreenFirstStart) SCREEN_SetEntry(kScreenLegal, SkipOpening);
  if (start.prepare) start.prepare();
  std::thread(RunScript, std::cref(start), std::cref(script)).detach();
  WinMain(start.switches + " " + start.driver);
}

int AwaitExit(pid_t game, std::chrono::seconds longest_run) {
  const auto deadline = std::chrono::steady_clock::now() + longest_run;
  int status = 0;
  while (waitpid(game, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) kill(game, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : kKilledBySignal + WTERMSIG(status);
}

std::string ReadAndClose(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

void Judge(const Ending& ending, const Start& start, bool had_script) {
  const auto says = [&](const char* text) {
    return ending.messages.find(text) != std::string::npos;
  };
  std::string faults;
  if (g_run->failed) faults += "The script failed, as shown above.\n";
  if (had_script && !g_run->may_end) faults += "The game ended before the script did.\n";
  if (says("Sanitizer:") || says("runtime error:")) faults += "A sanitizer has reported.\n";
  if (ending.exit_code != start.exit_code)
    faults += "The exit code was " + std::to_string(ending.exit_code) + ".\n";
  if (!faults.empty()) ADD_FAILURE() << faults << "The game's messages:\n" << ending.messages;
}

}  // namespace

void InstallGame() {
  if (!fs::exists(ScratchFolder() / "demo")) CopyFromStage();
}

Ending Play(const Start& start, const std::function<void()>& script) {
  InstallGame();
  if (start.language) SetLanguage(*start.language);
  if (start.screen != kScreenFirstStart)
    fs::remove(ScratchFolder() / "demo/movies" / gamefile::kIntroMovie.name);

  static void* const shared =
      mmap(nullptr, sizeof(RunState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  g_run = new (shared) RunState;
  std::FILE* const messages = std::tmpfile();
  std::fflush(nullptr);

  const pid_t game = fork();
  if (game == 0) {
    dup2(fileno(messages), STDERR_FILENO);
    dup2(fileno(messages), STDOUT_FILENO);
    BeTheGame(start, script);
  }
  const int exit_code = game > 0 ? AwaitExit(game, start.longest_run) : -1;
  const Ending ending = {exit_code, ReadAndClose(messages)};
  Judge(ending, start, script != nullptr);
  return ending;
}
