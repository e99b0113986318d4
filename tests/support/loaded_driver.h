// A 3D driver loaded from the drive and called directly, without the runtime.
#pragma once

#include "braxd/driver.h"
#include "platform/library.h"

// Opens at 640 x 480 with the back page selected.
struct LoadedDriver : BRAXELTABLE {
  explicit LoadedDriver(const char* path) : module(LoadLibraryA(path)) {
#define BIND_ENTRY(name, bytes, result, parameters) \
  name = reinterpret_cast<decltype(name)>(GetProcAddress(module, BRAXEL_EXPORT_NAME(name, bytes)));
    BRAXEL_ENTRIES(BIND_ENTRY)
#undef BIND_ENTRY
    init();
    setvideomode(1, 2, 1);
    window(braxel::kBackPage);
  }
  LoadedDriver(const LoadedDriver&) = delete;
  ~LoadedDriver() {
    restore();
    FreeLibrary(module);
  }

  HMODULE module;
};
