// The table of open files under the asynchronous file system. A handle is a disk file, mapped or
// not, or a view of bytes in memory; handles are negative. A call on a bad handle sets
// ERROR_INVALID_HANDLE and returns 0. Calls on one drive take turns, from whichever thread.
#pragma once

#include <cstdint>
#include <span>

enum NativeFlag {
  kNativeRead = 0x001,
  kNativeWrite = 0x002,
  kNativeShareRead = 0x004,
  kNativeShareWrite = 0x008,
  kNativeCreate = 0x010,
  kNativeTruncate = 0x020,
  kNativeUnbuffered = 0x100,
  kNativeSequential = 0x200,
  kNativeWriteThrough = 0x400,
  kNativeMapped = 0x800,
};

// Makes a new table of `count` handles, 64 when 0.
void FILE_inithandles(int count);
void FILE_freehandles();
bool FILE_handlesready();

// `chunk_size` is the most that one system call moves, 16 KB when 0. A file that cannot be mapped
// opens all the same, without kNativeMapped.
bool FILE_nativeopen(const char* name, int flags, int chunk_size, int* handle);

// A read-only handle on bytes in memory. When they belong to the mapped handle `owner`, they stay
// mapped for as long as the view is open.
bool FILE_openview(std::span<const uint8_t> bytes, int drive, int chunk_size, int* handle,
                   int owner = 0);

bool FILE_nativeclose(int handle);

// The position is clamped to the file.
bool FILE_nativeseek(int handle, int position);
int FILE_nativetell(int handle);

// Return the bytes moved; after a failure 0, with the system's error set. A mapped file never
// grows.
int FILE_nativeread(int handle, void* buffer, int count);
int FILE_nativewrite(int handle, const void* buffer, int count);

// Ends an unmapped file at its position, then moves to `position`. The recorded size stays.
bool FILE_nativesetend(int handle, int position);

// Each out may be null.
bool FILE_nativeinfo(int handle, int* flags, int* chunk_size, int* size);

// Ends a running read after its current chunk, and tells whether one was running.
bool FILE_stoptransfer(int handle);

int FILE_nativedevice(int handle);

// The bytes of a mapped file or view, valid until it is closed; data() is null for any other file.
std::span<const uint8_t> FILE_nativeview(int handle);

// Hold the handle's drive across several calls.
bool FILE_locknative(int handle);
bool FILE_unlocknative(int handle);

bool FILE_nativedelete(const char* name);

// The file system's public names for two of the above.
inline constexpr auto& FILE_handleinfo = FILE_nativeview;
inline constexpr auto& FILE_handledevice = FILE_nativedevice;
