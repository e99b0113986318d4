// The lists of the scratch folder, kovtemp\$kovlstN.tmp: a cleared list deletes the files that it
// names inside the folder, and never one outside it, whatever the list holds.

#include <string_view>

#include "fuzz/fuzz.h"
#include "game/base/tempdir.h"
#include "platform/file.h"

namespace {

constexpr char kOutside[] = "keep.txt";
constexpr char kInside[] = "kovtemp\\colour\\scratch.tmp";
constexpr uint8_t kFile[] = {'k', 'e', 'p', 't'};

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  if (!tempdir_create()) __builtin_trap();
  FUZZ_WriteFile(kOutside, kFile);
  FUZZ_WriteFile(kInside, kFile);
  FUZZ_WriteFile("kovtemp\\$kovlst1.tmp", input);
  tempdir_clear(0);
  if (GetFileAttributesA(kOutside) == INVALID_FILE_ATTRIBUTES) __builtin_trap();
  tempdir_addfile(kInside, 1);
  tempdir_clear(1);
}

// A list as the game writes it, with the names that a damaged one might hold beside it.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  constexpr std::string_view kNames[] = {kInside, kOutside, "kovtemp\\..\\keep.txt",
                                         "C:\\GAME\\keep.txt", "kovtemp"};
  std::vector<uint8_t> list;
  for (std::string_view name : kNames) {
    list.insert(list.end(), name.begin(), name.end());
    list.push_back(0);
  }
  return {list};
}
