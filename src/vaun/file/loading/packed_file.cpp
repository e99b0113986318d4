// The whole-file services that unpack what they load.
#include <algorithm>
#include <array>
#include <optional>

#include "vaun/file/loading/service_call.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/file/packing/pack.h"

namespace {

using file::Block;
using file::BytesOf;
using file::Call;

constexpr int kHeaderReadSize = 128;

// Moves a temporary block out of the way of a lasting one, so that freeing it leaves no hole.
// Without room for the copy it stays where it is.
Block MoveToOtherEnd(Block block, const char* name, int flags) {
  Block copy = file::NewBlock(name, BytesOf(block).size(), flags ^ kMemTop);
  if (!copy) return block;
  std::ranges::copy(BytesOf(block), copy.get());
  return copy;
}

Block LoadUnpacked(const char* name, int flags) {
  Block loaded(static_cast<uint8_t*>(FILE_loadatomicq(name, flags)));
  const int size = loaded ? FILE_unpackedsize(BytesOf(loaded)) : 0;
  if (size == 0) return loaded;

  const Block packed = MoveToOtherEnd(std::move(loaded), name, flags);
  Block unpacked = file::NewBlock(name, size, flags);
  if (unpacked && !FILE_unpack(BytesOf(packed), BytesOf(unpacked))) unpacked.reset();
  return unpacked;
}

// Nothing when no byte of the file can be read.
std::optional<int> StatedSize(const char* name) {
  std::array<uint8_t, kHeaderReadSize> start;
  const int count = FILE_loadatatomicq(name, start, start.size());
  if (count == 0) return std::nullopt;
  return FILE_unpackedsize(std::span(start).first(count));
}

}  // namespace

void* FILE_loadandunpack(const char* name, int flags) {
  return LoadUnpacked(name, flags).release();
}

void* FILE_loadpack(const char* name, int flags) {
  void* const block = FILE_loadandunpack(name, flags);
  if (!block) Call{"FILE_loadpack", name, file::kReport}.Fail("unable to unpack");
  return block;
}

int FILE_loadpackatq(const char* name, std::span<uint8_t> buffer, int maximum) {
  const Block block = LoadUnpacked(name, kMemTop);
  const size_t count = block ? file::CountWanted(BytesOf(block).size(), maximum) : 0;
  if (count > buffer.size()) return 0;
  std::copy_n(block.get(), count, buffer.begin());
  return count;
}

int FILE_loadpackat(const char* name, std::span<uint8_t> buffer, int maximum) {
  const int count = FILE_loadpackatq(name, buffer, maximum);
  return count ? count : Call{"FILE_loadpackat", name, file::kReport}.Fail("unable to unpack");
}

int FILE_unpacksize(const char* name) {
  const auto size = StatedSize(name);
  return size ? *size : Call{"FILE_unpacksize", name, file::kReport}.Fail("unable to open");
}

int FILE_fpackedsize(const char* name) { return StatedSize(name).value_or(0); }
