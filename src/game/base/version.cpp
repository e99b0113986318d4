#include "game/base/version.h"

#include <cstdio>
#include <string>

#include "platform/library.h"
#include "platform/memory.h"
#include "platform/version.h"
#include "platform/window_messages.h"

namespace {

HGLOBAL block;
char translation[9];  // language and code page, in hexadecimal
VS_FIXEDFILEINFO fixed_info;

template <typename Value>
const Value* Query(const char* path) {
  const void* value;
  UINT size;
  if (!block || !VerQueryValueA(block, path, &value, &size)) return nullptr;
  return static_cast<const Value*>(value);
}

bool ReadBlock() {
  char program[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, program, sizeof program);
  const DWORD size = GetFileVersionInfoSizeA(program, nullptr);
  if (size) block = GlobalAlloc(GMEM_FIXED, size);
  if (!block || !GetFileVersionInfoA(program, 0, size, block)) return false;

  const WORD* first = Query<WORD>("\\VarFileInfo\\Translation");
  const VS_FIXEDFILEINFO* fixed = Query<VS_FIXEDFILEINFO>("\\");
  if (!first || !fixed) return false;
  std::snprintf(translation, sizeof translation, "%04X%04X", first[0], first[1]);
  fixed_info = *fixed;
  return true;
}

}  // namespace

bool VERSION_Read() {
  VERSION_Free();
  if (!ReadBlock()) VERSION_Free();
  return block != nullptr;
}

void VERSION_Free() {
  if (block) block = GlobalFree(block);
  fixed_info = {};
}

const char* VERSION_GetString(const char* name) {
  return Query<char>((std::string("\\StringFileInfo\\") + translation + '\\' + name).c_str());
}

void VERSION_GetFileVersion(int* major, int* minor, int* build, int* revision) {
  *major = HIWORD(fixed_info.dwFileVersionMS);
  *minor = LOWORD(fixed_info.dwFileVersionMS);
  *build = HIWORD(fixed_info.dwFileVersionLS);
  *revision = LOWORD(fixed_info.dwFileVersionLS);
}
