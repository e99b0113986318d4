#pragma once

#include <gmock/gmock.h>

#include <random>

#include "platform/file.h"
#include "support/runtime.h"
#include "support/scratch_drive.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/file/packing/pack.h"

using Bytes = std::vector<uint8_t>;

constexpr int kDriveC = 3;

inline Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }
inline Bytes ToBytes(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

inline Bytes Noise(size_t size, unsigned values = 256) {
  std::minstd_rand random(size);
  Bytes bytes(size);
  for (uint8_t& byte : bytes) byte = (random() >> 8) % values;
  return bytes;
}

inline Bytes Pack(const Bytes& source) {
  Bytes packed(PACK_bound(source.size()));
  packed.resize(PACK_compress(source, packed));
  return packed;
}

// The content of a loaded block, which is freed; "(null)" for none.
inline Bytes TakeBlock(void* block) {
  if (!block) return ToBytes("(null)");
  const MemPtr<uint8_t> owner(static_cast<uint8_t*>(block));
  return {owner.get(), owner.get() + MEM_blocksize(block)};
}

// Makes every operation of one kind fail, after some have succeeded.
template <platform::FileOperation kFailing>
void FailAfter(int successes) {
  static std::atomic<int> left;
  left = successes;
  platform::SetFileFaultHook([](platform::FileOperation operation, std::string_view) {
    return operation == kFailing && left-- <= 0 ? ERROR_GEN_FAILURE : ERROR_SUCCESS;
  });
}

// Runs `work` while drive C: starts no operation but those of priority 0.
template <typename Work>
void WithDeviceHeld(Work work) {
  const auto call = [](int, void* argument) -> intptr_t {
    (*static_cast<Work*>(argument))();
    return 0;
  };
  FILESYS_atomic(call, kDriveC, 0, &work);
}

// A running file system. A test that leaves a block of the heap behind fails.
class FileTest : public TimedRuntimeTest {
 protected:
  FileTest() { FILESYS_init(8, 0, 16); }

  ~FileTest() override {
    FILESYS_shutdown();
    platform::SetFileFaultHook(nullptr);
    EXPECT_EQ(MEM_totalfree(), free_at_start_);
  }

 private:
  int free_at_start_ = MEM_totalfree();
};
