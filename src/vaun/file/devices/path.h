// Path names, drives, the current folder and folder listings. Results are cut to fit their buffers.
#pragma once

#include <cstdint>
#include <span>

constexpr int kFileNameSize = 260;

// Separates an archive's file name from the name of one of its entries.
constexpr char kArchiveSeparator = '|';

// The full path as the volume stores it. When there is none, copies the name and returns false.
bool FILE_getfullpath(const char* name, std::span<char> buffer);

// "C:\" of a drive's path, "\\server\share\" of a share's.
void FILE_pathroot(const char* path, std::span<char> buffer);

// The letter of the existing drive that holds the path, or 0.
char FILE_rootdriveletter(const char* path);

// The capital letter that the name's full path starts with; 0 for none, and for an archive entry.
char FILE_namedriveletter(const char* name);

// The same as a number, A: being 1. This is the device that serves the name.
int FILE_namedrive(const char* name);

// Free bytes, saturating at 4 GB; 0 on failure.
uint32_t FILE_diskfree(const char* root);

// One bit for each drive, A: being bit 0.
uint32_t FILE_drives();

// Both report a failure and return false.
bool setdirectory(const char* path);
bool getdirectory(std::span<char> buffer);

// The file system's public names for the above.
inline constexpr auto& FILE_pathdrive = FILE_rootdriveletter;
inline constexpr auto& FILE_driveletter = FILE_namedriveletter;
inline constexpr auto& FILE_namedevice = FILE_namedrive;
inline constexpr auto& FILE_freespace = FILE_diskfree;
inline constexpr auto& FILE_setdirectory = setdirectory;
inline bool FILE_getdirectory(std::span<char> buffer) { return getdirectory(buffer); }
inline bool FILE_fullpath(const char* name, std::span<char> buffer) {
  return FILE_getfullpath(name, buffer);
}

// One match of a folder listing.
struct FILEFIND {
  uint32_t attributes = 0;
  uint32_t size = 0;
  void* search = nullptr;
  char name[kFileNameSize] = {};
};

// Fill the record with the first or next match of a pattern with * and ?; false when there is none.
bool FILE_findfirst(const char* pattern, FILEFIND* find);
bool FILE_findnext(FILEFIND* find);
void FILE_findclose(FILEFIND* find);
