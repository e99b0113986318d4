// The animation's files: one loaded whole from the game's folders, and the little-endian numbers
// read out of it. Game thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

// Loads the file of that folder and hands its bytes to `use`, whose answer it returns; false, with
// "NAME: missing" in `error`, when the file is not there.
bool FILEBYTES_Use(const char* folder, const char* name, std::string& error,
                   bool (*use)(std::span<const uint8_t> bytes, const char* name, void* user),
                   void* user);

// A number at a place that the caller has checked lies inside the bytes.
template <typename T>
T FILEBYTES_Read(std::span<const uint8_t> bytes, size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}
