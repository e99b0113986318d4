#include "platform/drive/host.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {
namespace {

std::atomic<FileFaultHook> g_fault_hook = nullptr;

bool ParentExists(const std::string& host_path) {
  return access(host_path.substr(0, host_path.rfind('/')).c_str(), F_OK) == 0;
}

}  // namespace

DWORD ErrorFromHost(const std::string& host_path) {
  switch (errno) {
    case ENOENT: return ParentExists(host_path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBADF: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    default: return ERROR_GEN_FAILURE;
  }
}

DWORD AttributesOf(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  const bool writable = status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH);
  return writable ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

void SetFileFaultHook(FileFaultHook hook) { g_fault_hook = hook; }

bool FaultInjected(FileOperation operation, const std::string& host_path) {
  const FileFaultHook hook = g_fault_hook;
  const DWORD error = hook ? hook(operation, host_path) : ERROR_SUCCESS;
  return error != ERROR_SUCCESS && Fail(error, true);
}

}  // namespace platform
