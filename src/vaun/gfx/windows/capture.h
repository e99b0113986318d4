// The current window's clip rectangle as a TGA image.
#pragma once

#include <cstdint>

int TGA_size();

// Writes the TGA_size() bytes of the image.
void TGA_build(uint8_t* image);

// False without memory, or when the file cannot be saved.
bool TGA_save(const char* name);

enum CaptureFlags {
  kCaptureToFile = 1,
  kCaptureToMemory = 2,
};

// Saves the image, or else builds it in a new block that *image receives and the caller frees.
bool TGA_capture(int flags, const char* name, uint8_t** image = nullptr);
