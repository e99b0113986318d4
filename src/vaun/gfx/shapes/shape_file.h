// FSH files: a directory of named shapes, used in place.
#pragma once

#include <cstdint>
#include <span>

#include "vaun/gfx/shapes/shape.h"

// The directory follows this header, and the shapes follow the directory.
struct [[gnu::packed]] SHAPEFILE {
  char signature[4];  // "SHPI" or "SHPS"
  uint32_t size;      // of the whole file
  uint32_t count;
  char directoryid[4];
};
static_assert(sizeof(SHAPEFILE) == 16);

struct [[gnu::packed]] SHAPEENTRY {
  char name[4];     // not terminated
  uint32_t offset;  // of the shape, from the start of the file
};
static_assert(sizeof(SHAPEENTRY) == 8);

// The bytes as a shape file, or null unless the directory, every shape and every attached record
// lie within them. Whoever gets a shape file by another road than SHAPE_loadfile calls this first.
SHAPEFILE* SHAPE_parsefile(std::span<const uint8_t> bytes);

// Loads, unpacks and checks a shape file, to be freed with MEM_free; ".fsh" is added to a name
// without an extension. Null on failure, reported when asked.
SHAPEFILE* SHAPE_loadfile(const char* name, int memflags, bool report);
SHAPEFILE* SHAPE_load(const char* name, int memflags);
SHAPEFILE* SHAPE_loadquiet(const char* name, int memflags);

int SHAPE_count(const SHAPEFILE* file);

// The shape of a directory entry; null past the end.
SHAPE* SHAPE_entry(const SHAPEFILE* file, int index);

// The four bytes of an entry's name, also stored in out unless that is null; 0 past the end.
uint32_t SHAPE_entryname(const SHAPEFILE* file, int index, void* out);

// The last entry whose name is these four characters, or null. Case matters.
SHAPE* SHAPE_findentry(const SHAPEFILE* file, const char* name);

// The same, for a name kept as the value that SHAPE_entryname gives or as a field of four bytes.
SHAPE* SHAPE_findentry2(const SHAPEFILE* file, const void* name);

// Looks up each group of four characters in names, into consecutive slots of out.
void SHAPE_findmany(const SHAPEFILE* file, const char* names, SHAPE** out);
