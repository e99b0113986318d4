// The checksum of network packets and heap listings.
#pragma once

#include <cstddef>
#include <cstdint>

// The reflected CRC-16 of polynomial 0xA001, started from 0xFBEA.
uint16_t CRC_calc16(const void* data, ptrdiff_t length);
