// Packed data: a short header that names a method and the unpacked size, then the packed bytes.
// Every call may be made from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The header holds the size in three bytes.
constexpr size_t kPackLargestSource = 0xFFFFFF;

// The size that the header states; 0 when the bytes do not start with a whole packed-data header.
int FILE_unpackedsize(std::span<const uint8_t> packed);

// Unpacks into the start of `destination` and returns the unpacked size. Returns 0 for bytes that
// are not packed, are cut or corrupt, or do not fit. Nothing past the unpacked size is written.
int FILE_unpack(std::span<const uint8_t> packed, std::span<uint8_t> destination);
int FILE_unpackto(std::span<const uint8_t> packed, std::span<uint8_t> destination);

// A destination of this size holds the packed form of any `length` bytes.
constexpr size_t PACK_bound(size_t length) { return length + length / 112 + 8; }

// Packs with the dictionary coder and returns the packed length, header included. With a null
// destination, or `write` off, it only measures. Returns 0 when the result does not fit, the source
// is above kPackLargestSource, or the heap has no room for the work table (up to 256 KB).
int PACK_compress(std::span<const uint8_t> source, std::span<uint8_t> destination,
                  bool write = true);
