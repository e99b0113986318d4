// Loads a whole file while the front end goes on drawing.
#pragma once

#include <cstdint>

#include "vaun/file/archives/big_archive.h"
#include "vaun/file/devices/file_system.h"

struct SHAPEFILE;

// Runs once, on the device's thread. The buffer is the callback's to MEM_free; null on failure.
using AsyncLoadCallback = void (*)(intptr_t value, void* buffer);

// Returns the first operation, or 0 when it could not be queued: there is then no callback.
FileOp ASYNC_LoadFile(const char* path, intptr_t value, int priority, AsyncLoadCallback callback);

// BIG_kind, BIG_headersize and SHAPE_load under other default allocation flags. Game thread.
BigKind ASYNC_BigKindWithFlags(BigImage image, int flags);
int ASYNC_BigHeaderSizeWithFlags(BigImage image, int flags);
SHAPEFILE* ASYNC_LoadShapeWithFlags(const char* name, int load_flags, int allocation_flags);
