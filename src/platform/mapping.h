// Whole files mapped into memory, and named shared memory.
#pragma once

#include "platform/handle.h"
#include "platform/memory.h"

constexpr DWORD SEC_COMMIT = 0x08000000;
constexpr DWORD FILE_MAP_WRITE = 2;
constexpr DWORD FILE_MAP_READ = 4;

// A size of 0 is the file's own. Answers null on failure; an empty file cannot be mapped.
// INVALID_HANDLE_VALUE for the file gives zeroed memory, whose views in one process all have the
// same address. Its name reaches every process of the user, as those of semaphores do
// (platform/sync.h): one that exists is opened, with ERROR_ALREADY_EXISTS and its own size.
HANDLE CreateFileMappingA(HANDLE file, void* security, DWORD protection, DWORD size_high,
                          DWORD size, const char* name);
// Opens named shared memory. In a process it lasts as long as a handle or a view of it; its name
// goes with the last of those in its maker's process.
HANDLE OpenFileMappingA(DWORD access, BOOL inherit, const char* name);
// Views start at offset 0; a size of 0 is the whole mapping. A view outlives its handles.
void* MapViewOfFile(HANDLE mapping, DWORD access, DWORD offset_high, DWORD offset, size_t size);
BOOL UnmapViewOfFile(const void* view);
