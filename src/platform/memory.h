// Pages and blocks from the system.
#pragma once

#include "platform/types.h"

constexpr DWORD MEM_COMMIT = 0x1000;
constexpr DWORD MEM_RESERVE = 0x2000;
constexpr DWORD MEM_RELEASE = 0x8000;
constexpr DWORD PAGE_READONLY = 2;
constexpr DWORD PAGE_READWRITE = 4;

// Zeroed, writable pages at an address of the system's choice (`address` is null); null if none.
void* VirtualAlloc(void* address, size_t size, DWORD type, DWORD protection);
// Releases a whole allocation.
BOOL VirtualFree(void* address, size_t size, DWORD type);

// Whether any of the bytes cannot be read, or written. Slow: meant for diagnostics.
BOOL IsBadReadPtr(const void* address, size_t size);
BOOL IsBadWritePtr(void* address, size_t size);

// Blocks never move, so a block's handle is its address.
using HGLOBAL = void*;
constexpr UINT GMEM_FIXED = 0;
constexpr UINT GMEM_MOVEABLE = 2;
constexpr UINT GMEM_ZEROINIT = 0x40;

HGLOBAL GlobalAlloc(UINT flags, size_t size);
// Answers null.
HGLOBAL GlobalFree(HGLOBAL block);

struct MEMORYSTATUS {
  size_t dwTotalPhys;
  size_t dwAvailPhys;
  size_t dwTotalPageFile;
  size_t dwAvailPageFile;
};
void GlobalMemoryStatus(MEMORYSTATUS* status);

struct SYSTEM_INFO {
  DWORD dwPageSize;
};
void GetSystemInfo(SYSTEM_INFO* info);
