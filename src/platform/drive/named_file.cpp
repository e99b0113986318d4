// What is done to a file by its name.

#include <unistd.h>

#include <atomic>

#include "platform/drive/host.h"

using namespace platform;

namespace {

bool Exists(const std::string& host) { return access(host.c_str(), F_OK) == 0; }

bool IsReadOnly(const std::string& host) {
  struct stat status;
  return stat(host.c_str(), &status) == 0 && AttributesOf(status) == FILE_ATTRIBUTE_READONLY;
}

// A file that some handle has open may not be swapped under it, nor one that is read-only.
bool MayReplace(const char* name) {
  const HANDLE probe = CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  return CloseHandle(probe);
}

std::string TemporaryBeside(const std::string& host) {
  static std::atomic<unsigned> count = 0;
  return host + ".~" + std::to_string(getpid()) + '-' + std::to_string(++count);
}

}  // namespace

namespace platform {

std::FILE* OpenStream(const char* name, const char* mode) {
  const auto host = Resolve(name);
  if (!host || FaultInjected(FileOperation::kOpen, *host)) return nullptr;
  const bool writes = std::string_view(mode).find_first_of("wa+") != std::string_view::npos;
  struct stat status;
  if (stat(host->c_str(), &status) == 0 &&
      (!S_ISREG(status.st_mode) || (writes && AttributesOf(status) == FILE_ATTRIBUTE_READONLY)))
    return Fail(ERROR_ACCESS_DENIED, nullptr);
  std::FILE* const stream = std::fopen(host->c_str(), mode);
  if (!stream) SetLastError(ErrorFromHost(*host));
  return stream;
}

std::optional<std::string> ReadWholeFile(const char* name) {
  std::FILE* const stream = OpenStream(name, "rb");
  if (!stream) return std::nullopt;
  std::string content;
  char block[16384];
  while (const size_t count = std::fread(block, 1, sizeof block, stream))
    content.append(block, count);
  const bool failed = std::ferror(stream);
  std::fclose(stream);
  if (failed) return Fail(ERROR_GEN_FAILURE, std::nullopt);
  return content;
}

bool ReplaceWholeFile(const char* name, std::string_view content) {
  const auto host = Resolve(name);
  if (!host || !MayReplace(name) || FaultInjected(FileOperation::kWrite, *host)) return false;
  const std::string temporary = TemporaryBeside(*host);
  std::FILE* const stream = std::fopen(temporary.c_str(), "wbx");
  if (!stream) return Fail(ErrorFromHost(temporary));
  const bool written = content.empty() || std::fwrite(content.data(), content.size(), 1, stream);
  if (std::fclose(stream) == 0 && written && rename(temporary.c_str(), host->c_str()) == 0)
    return true;
  SetLastError(ErrorFromHost(*host));
  unlink(temporary.c_str());
  return false;
}

}  // namespace platform

DWORD GetFileAttributesA(const char* name) {
  const auto host = Resolve(name);
  if (!host) return INVALID_FILE_ATTRIBUTES;
  struct stat status;
  if (stat(host->c_str(), &status) != 0) return Fail(ErrorFromHost(*host), INVALID_FILE_ATTRIBUTES);
  return AttributesOf(status);
}

BOOL DeleteFileA(const char* name) {
  const auto host = Resolve(name);
  if (!host || FaultInjected(FileOperation::kDelete, *host)) return FALSE;
  if (IsReadOnly(*host)) return Fail(ERROR_ACCESS_DENIED);
  return unlink(host->c_str()) == 0 || Fail(ErrorFromHost(*host));
}

BOOL CopyFileA(const char* from, const char* to, BOOL fail_if_exists) {
  const auto target = Resolve(to);
  if (!target || FaultInjected(FileOperation::kCopy, *target)) return FALSE;
  if (fail_if_exists && Exists(*target)) return Fail(ERROR_FILE_EXISTS);
  const auto content = ReadWholeFile(from);
  return content && ReplaceWholeFile(to, *content);
}

BOOL MoveFileExA(const char* from, const char* to, DWORD flags) {
  const auto source = Resolve(from);
  const auto target = Resolve(to);
  if (!source || !target || FaultInjected(FileOperation::kMove, *target)) return FALSE;
  if (*source != *target && Exists(*target)) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    if (!MayReplace(to)) return FALSE;
  }
  return rename(source->c_str(), target->c_str()) == 0 || Fail(ErrorFromHost(*source));
}
