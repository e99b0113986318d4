// A whole file as read-only memory, straight from the system.
#pragma once

#include <cstdint>
#include <span>

#include "platform/types.h"

// Empty on failure. The handles are stored once there is a mapping, even if it gives no view.
std::span<const uint8_t> CREDITS_MapFile(const char* path, HANDLE* file, HANDLE* mapping);

// Whichever of the three is null is ignored.
void CREDITS_UnmapFile(const void* view, HANDLE file, HANDLE mapping);
