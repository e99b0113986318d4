#include "vaun/gfx/shapes/shape_file.h"

#include <string>
#include <string_view>
#include <vector>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/file/packing/pack.h"

namespace {

using Bytes = std::span<const uint8_t>;

constexpr size_t kNameLength = sizeof(SHAPEENTRY::name);

std::span<const SHAPEENTRY> Directory(const SHAPEFILE* file) {
  return {reinterpret_cast<const SHAPEENTRY*>(file + 1), file->count};
}

std::string_view SignatureOf(Bytes bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).substr(0, 4);
}

bool HasSignature(Bytes bytes) {
  return SignatureOf(bytes) == "SHPI" || SignatureOf(bytes) == "SHPS";
}

// Only unpacking tells where a packed stream ends.
bool UnpacksWithin(const SHAPE* shape, Bytes room) {
  const Bytes packed = room.subspan(sizeof(SHAPE));
  std::vector<uint8_t> pixels(FILE_unpackedsize(packed));
  return sizeof(SHAPE) + pixels.size() >= SHAPE_recordsize(shape) &&
         FILE_unpack(packed, pixels) != 0;
}

// The room of a record runs to the next one, or to the end of the file.
bool RecordFits(const SHAPE* record, Bytes room) {
  if (SHAPE_isdatarecord(record->type)) return room.size() >= kDataRecordHeaderSize;
  if (room.size() < sizeof(SHAPE)) return false;
  if (SHAPE_bpp(record) != 0 && (record->width < 0 || record->height < 0)) return false;
  if (record->type & kShapePacked) return UnpacksWithin(record, room);
  return SHAPE_recordsize(record) <= room.size();
}

// Offsets only lead forwards, so every chain ends.
bool ChainFits(Bytes rest) {
  if (rest.size() < sizeof(SHAPE)) return false;
  const auto* shape = reinterpret_cast<const SHAPE*>(rest.data());
  while (rest.size() >= kDataRecordHeaderSize) {
    const auto* record = reinterpret_cast<const SHAPE*>(rest.data());
    if (record->next == 0) {
      // Unpacking copies the last attachment by its stated size.
      const bool copied = (shape->type & kShapePacked) && record != shape;
      return RecordFits(record, rest) && (!copied || SHAPE_recordsize(record) <= rest.size());
    }
    if (record->next > rest.size() || !RecordFits(record, rest.first(record->next))) return false;
    rest = rest.subspan(record->next);
  }
  return false;
}

std::string WithExtension(const char* name) {
  std::string path = name;
  const size_t last = path.find_last_of(".:/\\");
  if (last == std::string::npos || path[last] != '.') path += ".fsh";
  return path;
}

void ReportBadFile(const char* path, Bytes bytes) {
  if (HasSignature(bytes)) {
    ERROR_report("SHAPE_loadfile - UNABLE TO LOAD FILE %s\n", path);
    return;
  }
  ERROR_report(
      "SHAPE_loadfile - '%s' UNRECOGNIZED SHAPEFILE SIGNATURE.\n"
      "FOUND '%4.4s'. REQUIRES '%s'.  USE ZP TO CONVERT?  ie ZP %s -fsh\n",
      path, std::string(SignatureOf(bytes)).c_str(), "SHPI", path);
}

}  // namespace

SHAPEFILE* SHAPE_parsefile(Bytes bytes) {
  if (bytes.size() < sizeof(SHAPEFILE) || !HasSignature(bytes)) return nullptr;
  const auto* file = reinterpret_cast<const SHAPEFILE*>(bytes.data());
  if (file->count > (bytes.size() - sizeof(SHAPEFILE)) / sizeof(SHAPEENTRY)) return nullptr;
  for (const SHAPEENTRY& entry : Directory(file)) {
    if (entry.offset > bytes.size() || !ChainFits(bytes.subspan(entry.offset))) return nullptr;
  }
  return const_cast<SHAPEFILE*>(file);
}

SHAPEFILE* SHAPE_loadfile(const char* name, int memflags, bool report) {
  const std::string path = WithExtension(name);
  void* block = FILE_loadandunpack(path.c_str(), memflags);
  if (!block) {
    if (report) ERROR_report("SHAPE_loadfile - UNABLE TO LOAD FILE %s\n", path.c_str());
    return nullptr;
  }
  const Bytes bytes(static_cast<const uint8_t*>(block), MEM_blocksize(block));
  if (SHAPEFILE* file = SHAPE_parsefile(bytes)) return file;
  if (report) ReportBadFile(path.c_str(), bytes);
  MEM_free(block);
  return nullptr;
}

SHAPEFILE* SHAPE_load(const char* name, int memflags) {
  return SHAPE_loadfile(name, memflags, true);
}

SHAPEFILE* SHAPE_loadquiet(const char* name, int memflags) {
  return SHAPE_loadfile(name, memflags, false);
}

int SHAPE_count(const SHAPEFILE* file) { return file->count; }

SHAPE* SHAPE_entry(const SHAPEFILE* file, int index) {
  if (index < 0 || index >= SHAPE_count(file)) return nullptr;
  auto* start = reinterpret_cast<uint8_t*>(const_cast<SHAPEFILE*>(file));
  return reinterpret_cast<SHAPE*>(start + Directory(file)[index].offset);
}

uint32_t SHAPE_entryname(const SHAPEFILE* file, int index, void* out) {
  uint32_t name = 0;
  if (SHAPE_entry(file, index)) std::memcpy(&name, Directory(file)[index].name, kNameLength);
  if (out) std::memcpy(out, &name, kNameLength);
  return name;
}

SHAPE* SHAPE_findentry2(const SHAPEFILE* file, const void* name) {
  for (int index = SHAPE_count(file) - 1; index >= 0; --index) {
    if (std::memcmp(Directory(file)[index].name, name, kNameLength) == 0) {
      return SHAPE_entry(file, index);
    }
  }
  return nullptr;
}

SHAPE* SHAPE_findentry(const SHAPEFILE* file, const char* name) {
  char padded[kNameLength];
  std::strncpy(padded, name, kNameLength);
  return SHAPE_findentry2(file, padded);
}

void SHAPE_findmany(const SHAPEFILE* file, const char* names, SHAPE** out) {
  const size_t length = std::strlen(names);
  for (size_t start = 0; start < length; start += kNameLength) {
    *out++ = SHAPE_findentry(file, names + start);
  }
}
