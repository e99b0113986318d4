// Logos and portraits: shape files from the archives or from disk, loaded anew for every use.
#pragma once

#include <string>
#include <string_view>

#include "controls/library.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace controls {

// A checked shape file in the library's heap. It is empty when its source is missing or damaged.
class PictureFile {
 public:
  PictureFile() = default;
  static PictureFile FromArchive(Archive archive, std::string_view name);
  static PictureFile FromDisk(const std::string& path);

  explicit operator bool() const { return file_ != nullptr; }

  // Null when there is none.
  const SHAPE* First() const { return file_ ? SHAPE_entry(file_.get(), 0) : nullptr; }
  const SHAPE* Part(const char* name) const {
    return file_ ? SHAPE_findentry(file_.get(), name) : nullptr;
  }

 private:
  PictureFile(std::span<const uint8_t> stored, const char* name);

  MemPtr<SHAPEFILE> file_;
};

}  // namespace controls
