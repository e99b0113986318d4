// Loading and saving whole files or archive entries, from any thread but a device's. A failure is
// reported through the error hook, except by the quiet forms, whose names end in q.
//
// A loaded block comes from the tagged heap, taken with the memory `flags` and named after the
// file: MEM_blocksize gives its length and MEM_free releases it.
#pragma once

#include <cstdint>
#include <span>

bool FILE_exists(const char* name);

// 0 when the file does not open.
int FILE_sizeatomic(const char* name);
int FILE_sizeatomicq(const char* name);

// Null on failure.
void* FILE_loadatomic(const char* name, int flags);
void* FILE_loadatomicq(const char* name, int flags);

// Loads the file, or its first `maximum` bytes when that is positive, and returns the count.
// Fails with 0 when they do not fit in the buffer.
int FILE_loadatatomic(const char* name, std::span<uint8_t> buffer, int maximum);
int FILE_loadatatomicq(const char* name, std::span<uint8_t> buffer, int maximum);

// Loads each name into the same place of `blocks`, null where it fails. True when all loaded.
bool FILE_scatterloadatomic(int count, const char* const* names, void** blocks, int flags);
bool FILE_scatterloadatomicq(int count, const char* const* names, void** blocks, int flags);

// A block of at least 2,704 bytes that starts with an archive's header, for BIG_findinheader.
void* FILE_loadbigheaderatomic(const char* name, int flags);
void* FILE_loadbigheaderatomicq(const char* name, int flags);

// Creates or replaces the file. True when every byte was written.
bool FILE_saveatomic(const char* name, std::span<const uint8_t> data);
bool FILE_saveatomicq(const char* name, std::span<const uint8_t> data);

// Sees every block that FILE_loadatomic loads, and returns the block to hand out in its place. When
// it returns null the loaded block is freed. Setting one returns the one before.
using FileLoadFilter = void* (*)(void* block, const char* name, int flags);
FileLoadFilter FILE_setloadfilter(FileLoadFilter filter);

// The file unpacked, or as it is when it is not packed; null on failure. The first is quiet.
void* FILE_loadandunpack(const char* name, int flags);
void* FILE_loadpack(const char* name, int flags);

// FILE_loadatatomic of the unpacked bytes.
int FILE_loadpackat(const char* name, std::span<uint8_t> buffer, int maximum);
int FILE_loadpackatq(const char* name, std::span<uint8_t> buffer, int maximum);

// The size that a packed file's header states, 0 for any other file. The second is quiet.
int FILE_unpacksize(const char* name);
int FILE_fpackedsize(const char* name);

// The older names of the same services.
inline constexpr auto& FILE_fexists = FILE_exists;
inline constexpr auto& FILE_fsize = FILE_sizeatomic;
inline constexpr auto& FILE_fsizeq = FILE_sizeatomicq;
inline constexpr auto& FILE_fload = FILE_loadatomic;
inline constexpr auto& FILE_floadq = FILE_loadatomicq;
inline constexpr auto& FILE_floadbigheader = FILE_loadbigheaderatomic;
inline constexpr auto& FILE_fscatterload = FILE_scatterloadatomic;
inline constexpr auto& FILE_fscatterloadq = FILE_scatterloadatomicq;
inline bool FILE_fsave(const char* name, std::span<const uint8_t> data) {
  return FILE_saveatomic(name, data);
}
inline bool FILE_fsaveq(const char* name, std::span<const uint8_t> data) {
  return FILE_saveatomicq(name, data);
}

// Load the whole file and return the buffer, or null when no byte was loaded.
void* FILE_floadat(const char* name, std::span<uint8_t> buffer);
void* FILE_floadatq(const char* name, std::span<uint8_t> buffer);
