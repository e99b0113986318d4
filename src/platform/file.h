// Files on the virtual drive. Any thread; one handle is used by one thread at a time.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/handle.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;

// Sharing is enforced among the handles of this process.
constexpr DWORD FILE_SHARE_READ = 1;
constexpr DWORD FILE_SHARE_WRITE = 2;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Hints, which the host's cache has no use for.
constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;
constexpr DWORD FILE_FLAG_NO_BUFFERING = 0x20000000;
constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// Answers INVALID_HANDLE_VALUE on failure. The only devices are those of serial.h.
HANDLE CreateFileA(const char* name, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flags, HANDLE model);
// Reading at the end succeeds with 0 bytes. Each transfer is one system call.
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* done, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* done, void* overlapped);
// Costs no system call unless it counts from the end. Files are below 2 GB: `high` is null.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD origin);
BOOL SetEndOfFile(HANDLE file);
DWORD GetFileSize(HANDLE file, DWORD* high);
// Written bytes are with the system already; this does not wait for the disk.
BOOL FlushFileBuffers(HANDLE file);

// Always fails, since no handle is a device's.
BOOL DeviceIoControl(HANDLE device, DWORD code, const void* input, DWORD input_size, void* output,
                     DWORD output_size, DWORD* returned, void* overlapped);

DWORD GetFileAttributesA(const char* name);
BOOL DeleteFileA(const char* name);
// A failed copy leaves no partial file, and an existing destination as it was.
BOOL CopyFileA(const char* from, const char* to, BOOL fail_if_exists);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 1;
BOOL MoveFileExA(const char* from, const char* to, DWORD flags);

namespace platform {

// SetFilePointer and the transfer in one call, for those who move a few bytes at a time. After
// many small reads, further ones cost no system call; a write is always with the system at once.
BOOL ReadFileAt(HANDLE file, DWORD position, void* buffer, DWORD count, DWORD* done);
BOOL WriteFileAt(HANDLE file, DWORD position, const void* buffer, DWORD count, DWORD* done);

// std::fopen on the virtual drive. There is no text mode: line ends are not translated.
std::FILE* OpenStream(const char* name, const char* mode);

std::optional<std::string> ReadWholeFile(const char* name);
// Writes a temporary file and renames it, so that a failure leaves the old content.
bool ReplaceWholeFile(const char* name, std::string_view content);

// For tests: the hook is asked before each operation, with the host's name of the file changed,
// and answers the error to fail it with, or ERROR_SUCCESS. Null removes it.
enum class FileOperation { kOpen, kRead, kWrite, kCopy, kMove, kDelete, kMap };
using FileFaultHook = DWORD (*)(FileOperation operation, std::string_view host_path);
void SetFileFaultHook(FileFaultHook hook);

}  // namespace platform
