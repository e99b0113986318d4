// Loading and unloading the driver library.
#include "vaun/geom/braxel.h"

#include <array>
#include <atomic>
#include <string>

#include "platform/library.h"
#include "platform/process.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"

BRAXELTABLE g_braxel;

namespace {

struct EntrySet {
  HMODULE library;
  BRAXELTABLE entries;
};

std::array<EntrySet, 8> g_sets;
int g_currentSet;
HMODULE g_library;
std::string g_name;
std::atomic<uint32_t> g_textureGeneration;

int ValidSet(int set) { return set >= 0 && set < std::ssize(g_sets) ? set : 0; }

// False when an entry that every driver must have is missing.
bool Resolve(HMODULE library, BRAXELTABLE& entries) {
  entries.getstate = [](int) -> intptr_t { return 0; };
  entries.tfree = [](BRAXELTEXTURE) {};
  bool complete = true;
  const auto resolve = [&]<typename Entry>(Entry& entry, const char* name) {
    if (void* address = GetProcAddress(library, name)) entry = reinterpret_cast<Entry>(address);
    if (!entry) complete = false;
  };
#define BRAXEL_RESOLVE(name, bytes, ...) resolve(entries.name, BRAXEL_EXPORT_NAME(name, bytes));
  BRAXEL_ENTRIES(BRAXEL_RESOLVE)
#undef BRAXEL_RESOLVE
  return complete;
}

bool Is3dfx(const BRAXELABOUT* about) {
  return about && (about->id == braxel::kId3dfx || about->id == braxel::kId3dfx2);
}

}  // namespace

int BRAXEL_setdriver(const char* name) {
  BRAXEL_closedll();
  if (!name) return 1;
  if (name[0] == '!') {
    ++name;
  } else if (const char* chosen = platform::EnvironmentValue("BRAXEL_DRIVERNAME")) {
    name = chosen;
  }
  if (name[0] == '\0') return 0;
  if (g_currentSet == 0) g_currentSet = 1;
  return BRAXEL_opendll(name);
}

int BRAXEL_opendll(const char* name) {
  if (!name) {
    ERROR_report("BRAXEL_opendll - NO LIBRARY SPECIFIED.\n");
    return 0;
  }
  HMODULE library = LoadLibraryA(name);
  if (!library) library = LoadLibraryA((std::string(name) + 'z').c_str());
  if (!library) return 0;

  BRAXELTABLE entries = {};
  if (!Resolve(library, entries)) {
    FreeLibrary(library);
    ERROR_report("BRAXEL_opendll - not a braxd DLL");
    return 0;
  }
  ++g_textureGeneration;
  g_library = library;
  g_braxel = entries;
  g_name = name;
  g_braxel.setstate(braxel::kVersion, braxel::kInterfaceVersion);
  BRAXEL_saveset(g_currentSet);
  DISPLAYINFO.is_3dfx = Is3dfx(g_braxel.about());
  return 1;
}

void BRAXEL_closedll() {
  if (g_library) {
    // Neither the poll task nor the exit handler may be left with a library that is gone.
    BRAXEL_closewindow(0);
    FreeLibrary(g_library);
    for (EntrySet& set : g_sets) {
      if (set.library == g_library) set = {};
    }
  }
  DISPLAYINFO.is_3dfx = false;
  BRAXEL_selectset(0);
}

const char* BRAXEL_drivername() { return g_name.c_str(); }

void BRAXEL_saveset(int set) {
  if (ValidSet(set) != 0) g_sets[set] = {g_library, g_braxel};
}

void BRAXEL_selectset(int set) {
  g_currentSet = ValidSet(set);
  g_library = g_sets[g_currentSet].library;
  g_braxel = g_sets[g_currentSet].entries;
}

int BRAXEL_currentset() { return g_currentSet; }

void BRAXEL_resettextures() {
  if (g_braxel.treset) g_braxel.treset();
  ++g_textureGeneration;
}

uint32_t BRAXEL_texturegeneration() { return g_textureGeneration; }
