#include "fuzz/fuzz.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/drive.h"
#include "platform/message_box.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/devices/file_system.h"

namespace fs = std::filesystem;

namespace {

// Names the folder to which FUZZ_Seeds are written before the target ends.
constexpr char kSeedsVariable[] = "KOV_FUZZ_SEEDS";

std::atomic<int> g_reports = 0;
fs::path g_folder;

VAUN_PRINTF(1) int Report(const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (ERRORHOOK.error_count != 0) {
    // The heap ran out: in the game this report ends the program.
    std::fprintf(stderr, "Out of memory on this input: %s", text);
    std::abort();
  }
  ++g_reports;
  return 0;
}

// A failed assertion is a refusal that the player may ignore, and the target ignores it.
int AnswerBox(const char*, const char*, UINT style) {
  ++g_reports;
  return (style & 0xF) == MB_ABORTRETRYIGNORE ? IDIGNORE : IDOK;
}

void MakeScratchDrive() {
  std::string name = fs::temp_directory_path() / "kovfuzz-XXXXXX";
  if (!mkdtemp(name.data())) std::abort();
  g_folder = name;
  platform::MountDrive(name);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(g_folder, ignored);
  });
}

void WriteSeeds(const char* folder) {
  fs::create_directories(folder);
  int number = 0;
  for (const std::vector<uint8_t>& seed : FUZZ_Seeds()) {
    std::ofstream(fs::path(folder) / ("seed" + std::to_string(number++)), std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), std::ssize(seed));
  }
  std::exit(0);
}

}  // namespace

[[gnu::weak]] std::vector<std::vector<uint8_t>> FUZZ_Seeds() { return {}; }

void FUZZ_WriteFile(std::string_view name, FuzzBytes bytes) {
  // Through the drive, so that the game, which may spell the name in another case, opens this file.
  const std::optional<std::string> host = platform::HostPath(name);
  if (!host) std::abort();
  const fs::path path = *host;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

FuzzSplit FUZZ_Split(FuzzBytes input, size_t count) {
  count = std::min(count, input.size());
  return {input.first(count), input.subspan(count)};
}

int FUZZ_TakeReports() { return g_reports.exchange(0); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("KOV_HEADLESS", "1", 0);
  MEM_startup();
  MakeScratchDrive();
  FILESYS_init(0, 0, 128);
  ERRORHOOK.report = Report;
  ERRORHOOK.report_switch = true;
  platform::SetMessageBoxHook(AnswerBox);
  if (const char* folder = std::getenv(kSeedsVariable)) WriteSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FUZZ_Input({data, size});
  return 0;
}

void FUZZ_Touch(FuzzBytes bytes) {
  volatile uint8_t sum = 0;
  for (const uint8_t byte : bytes) sum = sum + byte;
}
