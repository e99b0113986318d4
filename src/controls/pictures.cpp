#include "controls/pictures.h"

#include <algorithm>

#include "vaun/core/diagnostics/error.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/file/packing/pack.h"

namespace controls {

PictureFile::PictureFile(std::span<const uint8_t> stored, const char* name) {
  if (stored.empty()) return;
  const int unpacked_size = FILE_unpackedsize(stored);
  const size_t size = unpacked_size ? unpacked_size : stored.size();
  MemPtr<uint8_t> block(static_cast<uint8_t*>(MEM_alloc("UNPACKBUFFER", size, MEM_defaultflags)));
  if (!block) {
    ++ERRORHOOK.error_count;
    ERROR_report("Controls - OUT OF MEMORY\nrequested: %zu bytes for %s\n", size, name);
    return;
  }

  const std::span bytes(block.get(), size);
  if (!unpacked_size) {
    std::ranges::copy(stored, bytes.begin());
  } else if (!FILE_unpack(stored, bytes)) {
    return;
  }
  if (SHAPE_parsefile(bytes)) file_.reset(reinterpret_cast<SHAPEFILE*>(block.release()));
}

PictureFile PictureFile::FromArchive(Archive archive, std::string_view name) {
  const std::string entry(name);
  return {BIG_entrydata(ArchiveImage(archive), entry.c_str()), entry.c_str()};
}

PictureFile PictureFile::FromDisk(const std::string& path) {
  const MemPtr<uint8_t> loaded(static_cast<uint8_t*>(FILE_loadatomicq(path.c_str(), kMemTop)));
  if (!loaded) return {};
  return {std::span(loaded.get(), MEM_blocksize(loaded.get())), path.c_str()};
}

}  // namespace controls
