// Saves pictures as PNG files, to be looked at. Paths are the host's; missing folders are made.
#pragma once

#include <cstdint>
#include <string>

// `pitch` is the distance between rows in bytes; 0 means that they have no gaps. False on failure.
bool SavePng565(const std::string& path, const uint16_t* pixels, int width, int height,
                int pitch = 0);
bool SavePngArgb(const std::string& path, const uint32_t* pixels, int width, int height,
                 int pitch = 0);
