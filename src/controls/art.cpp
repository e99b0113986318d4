#include "controls/art.h"

#include <string>

#include "controls/library.h"

namespace controls {

const SHAPEFILE* ART_File(int id) {
  const HRSRC resource = FindResourceA(Module(), std::to_string(id).c_str(), "RCDATA");
  return static_cast<const SHAPEFILE*>(LockResource(LoadResource(Module(), resource)));
}

const SHAPE* ART_Lookup(int id, const char* part) {
  const SHAPEFILE* file = ART_File(id);
  return file ? SHAPE_findentry(file, part) : nullptr;
}

const SHAPE* ART_First(int id) {
  const SHAPEFILE* file = ART_File(id);
  return file ? SHAPE_entry(file, 0) : nullptr;
}

}  // namespace controls
