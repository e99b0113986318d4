// What a device does for each type of operation. The queues themselves are in file_system.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vaun/file/devices/file_system.h"

struct BIGARCHIVE;

namespace file {

enum class OpType {
  kOpen,
  kClose,
  kRead,
  kWrite,
  kSize,
  kSetEnd,
  kExists,
  kDelete,
  kSync,
  kOpenArchive,
  kCloseArchive,
};

// The arguments of an operation; each type uses a few.
struct Job {
  OpType type;
  std::string name;
  int mode = 0;
  int handle = 0;
  int offset = 0;
  void* buffer = nullptr;
  int length = 0;
  std::shared_ptr<BIGARCHIVE> archive;
};

struct Outcome {
  FileStatus status = kFilePending;
  uint32_t error = 0;
  int result = 0;
};

// Does the work, on the device's thread.
Outcome CarryOut(const Job& job);

// Takes the last step, on the thread that completes the operation, and returns the result for it.
int Conclude(const Job& job, const Outcome& outcome, bool cancelled);

// Null when no open archive has this id.
std::shared_ptr<BIGARCHIVE> FindArchive(int id);
int DeviceOf(const BIGARCHIVE& archive);
void CloseAllArchives();

}  // namespace file
