#include "support/png.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

std::string BigEndian(size_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = ~0u;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320 : 0);
  }
  return ~crc;
}

uint32_t Adler32(std::string_view bytes) {
  constexpr uint32_t kModulus = 65521;
  uint32_t low = 1;
  uint32_t high = 0;
  for (unsigned char byte : bytes) {
    low = (low + byte) % kModulus;
    high = (high + low) % kModulus;
  }
  return high << 16 | low;
}

// A zlib stream of stored blocks: large, but it needs no compressor.
std::string Store(std::string_view bytes) {
  constexpr size_t kBlockLimit = 0xFFFF;
  std::string stream = "\x78\x01";
  for (size_t start = 0; start < bytes.size(); start += kBlockLimit) {
    const size_t size = std::min(kBlockLimit, bytes.size() - start);
    const size_t is_last = start + size == bytes.size();
    for (size_t byte : {is_last, size, size >> 8, ~size, ~size >> 8})
      stream += static_cast<char>(byte);
    stream += bytes.substr(start, size);
  }
  return stream + BigEndian(Adler32(bytes));
}

std::string Chunk(const char* type, const std::string& body) {
  return BigEndian(body.size()) + type + body + BigEndian(Crc32(type + body));
}

uint32_t ToRgba(uint32_t argb) { return argb << 8 | argb >> 24; }

uint32_t ToRgba(uint16_t pixel) {
  const uint32_t red = (pixel >> 11) * 255u / 31;
  const uint32_t green = (pixel >> 5 & 63) * 255u / 63;
  const uint32_t blue = (pixel & 31) * 255u / 31;
  return red << 24 | green << 16 | blue << 8 | 0xFF;
}

template <typename Pixel>
bool SavePng(const std::string& path, const Pixel* pixels, int width, int height, int pitch) {
  if (width <= 0 || height <= 0) return false;
  if (pitch == 0) pitch = width * static_cast<int>(sizeof(Pixel));

  std::string rows;
  for (int y = 0; y < height; ++y) {
    const char* row = reinterpret_cast<const char*>(pixels) + y * pitch;
    rows += '\0';  // no filter
    for (int x = 0; x < width; ++x) {
      Pixel pixel;
      std::memcpy(&pixel, row + x * sizeof pixel, sizeof pixel);
      rows += BigEndian(ToRgba(pixel));
    }
  }

  const std::string eight_bit_rgba = {8, 6, 0, 0, 0};
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::ofstream file(path, std::ios::binary);
  file << "\x89PNG\r\n\x1A\n"
       << Chunk("IHDR", BigEndian(width) + BigEndian(height) + eight_bit_rgba)
       << Chunk("IDAT", Store(rows)) << Chunk("IEND", "") << std::flush;
  return file.good();
}

}  // namespace

bool SavePng565(const std::string& path, const uint16_t* pixels, int width, int height, int pitch) {
  return SavePng(path, pixels, width, height, pitch);
}

bool SavePngArgb(const std::string& path, const uint32_t* pixels, int width, int height,
                 int pitch) {
  return SavePng(path, pixels, width, height, pitch);
}
