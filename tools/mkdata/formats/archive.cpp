#include "mkdata/formats/archive.h"

#include "mkdata/source.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/packing/pack.h"

namespace mkdata {
namespace {

// The game's writers take their memory from its heap.
void StartHeap() {
  static const int free_bytes = MEM_startup();
  if (free_bytes == 0) throw Error("error: there is no memory for the heap");
}

}  // namespace

Bytes Pack(const Bytes& plain) {
  StartHeap();
  Bytes packed(PACK_bound(plain.size()));
  packed.resize(PACK_compress(plain, packed));
  if (packed.empty()) throw Error("error: cannot pack " + std::to_string(plain.size()) + " bytes");
  return packed;
}

Bytes Archive(const std::vector<ArchiveEntry>& entries) {
  StartHeap();
  MemPtr<BigFile> archive(BIG_create());
  for (const auto& [name, bytes] : entries) {
    if (BIG_findentry(BIG_image(archive.get()), name.c_str(), 0, nullptr, nullptr))
      throw Error("error: an archive would hold '" + name + "' twice");
    archive.reset(BIG_add(archive.release(), name.c_str(), bytes));
  }
  const BigImage image = BIG_image(archive.get());
  return Bytes(image.begin(), image.end());
}

}  // namespace mkdata
