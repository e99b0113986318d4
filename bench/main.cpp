// The benchmarks run without a display or a sound device, on a scratch copy of the staged game.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/drive.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string folder = fs::temp_directory_path() / "kovbench-XXXXXX";
  if (!mkdtemp(folder.data())) return 1;
  fs::copy(KOV_STAGE_DIR, folder, fs::copy_options::recursive);
  setenv("KOV_HEADLESS", "1", 0);
  platform::MountDrive(folder);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(folder);
}
