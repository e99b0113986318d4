#include "support/archive_entry.h"

#include <string>
#include <vector>

#include "support/scratch_drive.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/packing/pack.h"

void ReplaceArchiveEntry(std::string_view archive, std::string_view entry,
                         std::span<const uint8_t> bytes) {
  const std::vector<uint8_t> old = ReadScratchBytes(archive);
  std::vector<uint8_t> packed(PACK_bound(bytes.size()));
  packed.resize(PACK_compress(bytes, packed));
  BigFile* rebuilt = nullptr;
  for (int index = 0; index < BIG_entrycount(old); ++index) {
    char name[64];
    BIG_entryname(old, index, name);
    rebuilt = BIG_add(rebuilt, name, name == entry ? packed : BIG_entryaddress(old, index));
  }
  WriteScratchFile(archive, BIG_image(rebuilt));
  BIG_free(rebuilt);
}
