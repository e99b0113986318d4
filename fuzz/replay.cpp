// Replays inputs through a fuzz target, for the ordinary test build: the target's own seeds, then
// each argument, which is a file, a folder whose files are all replayed, or FOLDER/PATTERN for the
// files below FOLDER whose names match PATTERN in any case. A finding ends the program as it ends
// the fuzzer.

#include <fnmatch.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

void Replay(const std::vector<uint8_t>& bytes) {
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

void ReplayFile(const fs::path& file) {
  std::printf("%s\n", file.c_str());
  std::fflush(stdout);
  std::ifstream stream(file, std::ios::binary);
  Replay({std::istreambuf_iterator<char>(stream), {}});
}

// The files below `folder` whose names match `pattern`; every file for an empty one.
std::vector<fs::path> FilesBelow(const fs::path& folder, const std::string& pattern) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (entry.is_regular_file() &&
        (pattern.empty() || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0))
      files.push_back(entry.path());
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  const std::vector<std::vector<uint8_t>> seeds = FUZZ_Seeds();
  for (const std::vector<uint8_t>& seed : seeds) Replay(seed);
  size_t count = seeds.size();
  for (int i = 1; i < argc; ++i) {
    const fs::path argument = argv[i];
    std::vector<fs::path> files;
    if (fs::is_regular_file(argument))
      files = {argument};
    else if (fs::is_directory(argument))
      files = FilesBelow(argument, "");
    else
      files = FilesBelow(argument.parent_path(), argument.filename());
    for (const fs::path& file : files) ReplayFile(file);
    count += files.size();
  }
  std::printf("%zu inputs replayed\n", count);
  return 0;
}
