// Folders, listings and the volume of the virtual drive.
#pragma once

#include "platform/error.h"

BOOL CreateDirectoryA(const char* name, void* security);
BOOL RemoveDirectoryA(const char* name);

// The current folder belongs to the drive, not to the host process. It may be C:\, which holds
// nothing but GAME.
BOOL SetCurrentDirectoryA(const char* name);

// These answer the length written, or the room needed when the buffer is too small; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
DWORD GetFullPathNameA(const char* name, DWORD size, char* buffer, char** file_part);

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  DWORD nFileSizeLow;
  char cFileName[MAX_PATH];
};

// Lists what matches * and ? in the last component, sorted by name, without "." and "..".
// Answers INVALID_HANDLE_VALUE when nothing matches.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found);
BOOL FindClose(HANDLE search);

// Bit 0 is A:. Only C: exists.
DWORD GetLogicalDrives();

// A null root is the current drive. The product of the first three may pass 32 bits.
BOOL GetDiskFreeSpaceA(const char* root, DWORD* sectors_per_cluster, DWORD* bytes_per_sector,
                       DWORD* free_clusters, DWORD* total_clusters);

constexpr DWORD FS_CASE_IS_PRESERVED = 2;
constexpr DWORD FS_UNICODE_STORED_ON_DISK = 4;

// Only `flags` is answered.
BOOL GetVolumeInformationA(const char* root, char* name, DWORD name_size, DWORD* serial,
                           DWORD* longest_name, DWORD* flags, char* system, DWORD system_size);
