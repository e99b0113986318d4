// BIG archives, as the game finds and reads their entries.

#include <array>

#include "fuzz/fuzz.h"
#include "vaun/file/archives/big_archive.h"

void FUZZ_Input(FuzzBytes input) {
  BIG_kind(input);
  BIG_headersize(input);
  BIG_isintact(input);
  const int count = BIG_entrycount(input);
  std::array<char, 32> name;
  for (int index = 0; index < count && index < 256; ++index) {
    int offset = 0, size = 0;
    BIG_findinheader(input, nullptr, index, &offset, &size);
    if (!BIG_entryname(input, index, name)) continue;
    // Every entry that the archive admits to is read whole.
    FUZZ_Touch(BIG_entrydata(input, name.data()));
    FUZZ_Touch(BIG_entryaddress(input, index));
    BIG_entryoffset(input, name.data());
  }
  BIG_findentry(input, "missing.fsh", -1, nullptr, nullptr);
  std::array<std::span<const uint8_t>, 3> entries;
  BIG_locatemany(input, "a.fsh,b.pal,c", entries);
}
