#include "database/base/file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/base/convert.h"
#include "database/base/error.h"
#include "database/base/memory.h"
#include "database/base/path.h"
#include "database/base/scoped.h"
#include "database/base/utility.h"
#include "platform/clock.h"
#include "platform/file.h"

namespace {

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr int kSoftResultLimit = 200;  // positive codes below it are failures that went unreported

HANDLE OpenExclusively(const char* name, DWORD access, DWORD disposition) {
  HANDLE handle =
      CreateFileA(name, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

int OpenErrorCode(DWORD systemError) {
  switch (systemError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return kDbErrFileFind;
    case ERROR_TOO_MANY_OPEN_FILES: return kDbErrHandleCount;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return kDbErrPermission;
    case ERROR_DISK_FULL: return kDbErrWrite;
    default: return kDbErrOpen;
  }
}

int FailSoftly(ENV4* env, int code) {
  error4set(env, code);
  return code;
}

int FinishOpening(FILE4* file, const char* name, bool copyName) {
  if (copyName) {
    file->ownedName = static_cast<char*>(u4allocErDefault(file->env, std::strlen(name) + 1));
    name = std::strcpy(file->ownedName, name);
  }
  file->name = name;
  file->onDisk = true;
  return 0;
}

bool Seek(FILE4* file, int64_t position) {
  return position <= INT32_MAX && SetFilePointer(file->handle, static_cast<LONG>(position), nullptr,
                                                 FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

// False while the environment holds an error.
bool CanRead(const FILE4* file, int64_t position, const void* buffer, Location4 caller) {
  if (!file || !file->env || position < 0 || !buffer) error4report(nullptr, kDbErrNull, caller);
  return !env4failed(file->env);
}

const char* TemporaryFolder() {
  const char* folder = u4environ("TEMP", false);
  return folder ? folder : u4environ("TMP", false);
}

bool HoldsWrites(const FILE4* file) { return file->cached.reads && file->cached.writes; }

// Gives a temporary file that has outgrown the cache a place on the disk.
int MoveToDisk(FILE4* file) {
  if (file->onDisk) return 0;
  const ErrorAside4 earlier(file->env);
  const Override4 diskMode(file->env->cache.diskMode, true);
  FILE4 real;
  if (const int result = file4tempLow(&real, file->env, true, true, nullptr)) return result;
  file->handle = real.handle;
  file->name = file->ownedName = real.ownedName;
  file->onDisk = true;
  return 0;
}

// Unless writes are held, the disk comes first, so that the cache never has what the disk refused.
int WriteCached(FILE4* file, int64_t position, const void* data, unsigned length) {
  const bool hold = HoldsWrites(file) && !file->readOnly;
  if (!hold) {
    const int result = file4writeDisk(file, position, data, length);
    file->cached.length = file->cached.diskLength;
    if (result != 0) {
      opt4fileWriteOut(file, true);
      return result;
    }
  }
  if (opt4cachedWrite(file, position, length, data, hold) == length) return 0;
  if (env4failed(file->env)) return file->env->errorCode;
  return error4reportText(file->env, kDbErrWrite, "file4write", file->name);
}

}  // namespace

int file4open(FILE4* file, ENV4* env, const char* name, int copyName) {
  if (!file || !env || !name) return error4report(env, kDbErrParameter, "file4open");
  *file = {.env = env};
  env4optAuto(env, env->optAutoPercent);
  if (env4failed(env)) return kDbErrUnacknowledged;
  error4set(env, 0);

  const DWORD attributes = GetFileAttributesA(name);
  const bool locked =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  file->readOnly = locked || env->openReadOnly == 1;
  file->handle = OpenExclusively(name, file->readOnly ? GENERIC_READ : kReadWrite, OPEN_EXISTING);
  if (file->handle) return FinishOpening(file, name, copyName);
  if (!env->errOnOpen) return FailSoftly(env, kDbNoOpen);
  return error4reportText(env, OpenErrorCode(GetLastError()), "file4open", name);
}

int file4create(FILE4* file, ENV4* env, const char* name, int copyName) {
  if (!file || !env) return error4report(env, kDbErrNull, "file4create");
  *file = {.env = env};
  env4optAuto(env, env->optAutoPercent);
  if (env4failed(env)) return kDbErrUnacknowledged;
  const bool temporary = env->createTemporary == 1;
  if (!name) return file4tempLow(file, env, temporary, temporary, nullptr);
  error4set(env, 0);

  // Asking for sole use is what keeps a file that somebody has open from being replaced.
  file->handle = OpenExclusively(name, kReadWrite, env->keepExisting ? CREATE_NEW : CREATE_ALWAYS);
  if (!file->handle) {
    if (!env->errOnCreate) return FailSoftly(env, kDbNoCreate);
    return error4reportText(env, kDbErrCreate, "file4create", name);
  }
  file->removeOnClose = temporary;
  return FinishOpening(file, name, copyName);
}

int file4tempLow(FILE4* file, ENV4* env, int removeOnClose, int inTempFolder,
                 const char* extension) {
  constexpr int kNumbers = 10000;
  constexpr int kAttempts = 100;
  if (!file || !env) return error4report(env, kDbErrNull, "file4tempLow");
  env4optAuto(env, env->optAutoPercent);
  if (removeOnClose && env->cache.bufferCount > 0 && !env->cache.diskMode) {
    *file = {.env = env, .removeOnClose = true};
    file4optimize(file, 1, kDbCacheOther, 0, nullptr);
    return file4optimizeWrite(file, 1);
  }
  Override4 quiet(env->errOnCreate, 0);
  Override4 neverReplace(env->keepExisting, 1);

  // The clock only says where to start: a number that is taken is passed over, not waited out.
  const int64_t seconds = platform::CalendarSeconds();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    char name[kDbPathSize];
    char path[kDbPathSize];
    std::snprintf(name, sizeof name, "TEMP%04d", static_cast<int>((seconds + attempt) % kNumbers));
    u4nameExt(name, sizeof name, extension ? extension : "TMP", true);
    u4nameDirJoin(path, sizeof path, inTempFolder ? TemporaryFolder() : nullptr, name);
    u4nameCurrent(path, sizeof path, path);

    const int result = file4create(file, env, path, true);
    if (result == 0) file->removeOnClose = removeOnClose;
    if (result != kDbNoCreate) return result;
  }
  return error4report(env, kDbErrCreate, "error creating temporary working file");
}

int file4close(FILE4* file) {
  if (!file) return error4report(nullptr, kDbErrNull, "file4close");
  if (!file4isValid(file)) return 0;
  ENV4* env = file->env;
  // What is about to be removed need not be written first.
  if (file->removeOnClose && file->cached.reads) {
    opt4truncate(file, 0, file->cached.length);
    file->cached.reads = false;
  }
  file4optimize(file, 0, kDbCacheNone, 0, nullptr);
  if (file->onDisk) {
    if (!CloseHandle(file->handle)) error4reportText(env, kDbErrClose, "file4close", file->name);
    if (file->removeOnClose) u4remove(file->name);
  }
  u4freeDefault(file->ownedName);
  *file = {};
  return env4failed(env) ? -1 : 0;
}

int file4replace(FILE4* keep, FILE4* source) {
  if (!keep || !source) return error4report(nullptr, kDbErrNull, "file4replace");
  if (file4flush(keep) < 0 || file4flush(source) < 0) return -1;
  ENV4* env = keep->env;
  const auto cached = keep->cached;
  const std::string name = keep->name;
  const std::string sourceName = source->name;
  const bool temporary = std::exchange(keep->removeOnClose, false);
  source->removeOnClose = false;
  file4close(keep);
  file4close(source);

  // One rename, so that a failure leaves the old file in its place.
  const bool moved = MoveFileExA(sourceName.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (file4open(keep, env, name.c_str(), true) != 0) return -1;
  keep->removeOnClose = temporary;
  file4optimize(keep, env->optimizeDefault, cached.kind, cached.recordLength, cached.owner);
  return moved ? 0 : -1;
}

int64_t file4len(FILE4* file) {
  if (!file) return error4report(nullptr, kDbErrNull, "file4len");
  if (file->cached.reads) return file->cached.length;
  if (file->env && !file->onDisk) return 0;
  const DWORD size = GetFileSize(file->handle, nullptr);
  if (size != INVALID_FILE_SIZE) return size;
  error4reportText(file->env, kDbErrLength, "file4len", file->name);
  return -1;
}

int file4lenSet(FILE4* file, int64_t length) {
  if (!file || length < 0) return error4report(nullptr, kDbErrNull, "file4lenSet");
  ENV4* env = file->env;
  if (!env || (env->errorCode > 0 && env->errorCode < kSoftResultLimit)) return -1;
  if (env4failed(env)) return kDbErrUnacknowledged;
  if (file->readOnly) {
    return error4report(env, kDbErrParameter, "attempt to change file length of a read-only file");
  }
  if (!HoldsWrites(file) || length > INT32_MAX) {
    if (const int result = file4lenSetDisk(file, length)) return result;
    if (file->cached.length < length) file->cached.length = length;
  }
  return file->cached.reads ? opt4truncate(file, length, file->cached.length) : 0;
}

int file4lenSetDisk(FILE4* file, int64_t length) {
  if (const int result = MoveToDisk(file)) return result;
  if (!Seek(file, length) || !SetEndOfFile(file->handle)) {
    return error4reportText(file->env, kDbErrLengthSet, "file4lenSet", file->name);
  }
  file->cached.diskLength = length;
  return 0;
}

unsigned file4readLow(FILE4* file, int64_t position, void* buffer, unsigned length) {
  if (length == 0 || position > INT32_MAX) return 0;
  DWORD done = 0;
  if (platform::ReadFileAt(file->handle, position, buffer, length, &done)) return done;
  file4readError(file, position, length, "file4readLow");
  return 0;
}

unsigned file4read(FILE4* file, int64_t position, void* buffer, unsigned length) {
  if (!CanRead(file, position, buffer, "file4read")) return 0;
  return (file->cached.reads ? opt4cachedRead : file4readLow)(file, position, buffer, length);
}

int file4readAll(FILE4* file, int64_t position, void* buffer, unsigned length) {
  if (!CanRead(file, position, buffer, "file4readAll")) return -1;
  const bool isCached = file->cached.reads;
  if (!isCached && !file->onDisk) return error4report(file->env, kDbErrCache, "file4read");
  if (file4read(file, position, buffer, length) == length) return 0;
  if (env4failed(file->env)) return file->env->errorCode;
  return file4readError(file, position, length, isCached ? "file4readAll" : "file4readAllLow");
}

int file4readError(FILE4* file, int64_t position, unsigned length, const char* functionName) {
  constexpr int kWidth = 19;
  std::string range(2 * kWidth + 1, ' ');
  c4longToText(position, &range[0], kWidth);
  c4longToText(length, &range[kWidth + 1], kWidth);
  return error4reportText(file->env, kDbErrRead, "file4readError", file->name, range.c_str(),
                          functionName);
}

int file4writeDisk(FILE4* file, int64_t position, const void* data, unsigned length) {
  if (file->readOnly) {
    return error4reportText(file->env, kDbErrWrite, "attempt to write to a read-only file",
                            file->name);
  }
  if (const int result = MoveToDisk(file)) return result;
  DWORD done = 0;
  if (length > 0 && position + length <= INT32_MAX) {
    platform::WriteFileAt(file->handle, position, data, length, &done);
  }
  if (done > 0) file->cached.diskLength = std::max(file->cached.diskLength, position + done);
  return done == length ? 0 : error4reportText(file->env, kDbErrWrite, "file4open", file->name);
}

int file4write(FILE4* file, int64_t position, const void* data, unsigned length) {
  if (!file) return error4report(nullptr, kDbErrNull, "file4write");
  if ((!data && length > 0) || position < 0 || !file4isValid(file)) {
    return error4report(file->env, kDbErrParameter, "file4write");
  }
  if (env4failed(file->env)) return kDbErrUnacknowledged;
  return (file->cached.reads ? WriteCached : file4writeDisk)(file, position, data, length);
}

int file4lowFlush(FILE4* file) {
  if (!file->onDisk || !file4isValid(file) || FlushFileBuffers(file->handle)) return 0;
  return error4report(file->env, kDbErrCacheFlush, "file4lowFlush");
}

int file4flush(FILE4* file) {
  if (!file) return error4report(nullptr, kDbErrNull, "file4flush");
  if (file->readOnly || !file->env) return 0;
  const ErrorAside4 earlier(file->env);
  const int result = opt4fileWriteOut(file, false);
  return result != 0 ? result : file4lowFlush(file);
}
