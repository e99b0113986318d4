// Spares a file that is read in many small pieces the system call for each, by mapping it. Private
// to the platform layer.
#pragma once

#include <cstddef>

namespace platform {

class ReadWindow {
 public:
  ReadWindow() = default;
  ReadWindow(const ReadWindow&) = delete;
  ~ReadWindow() { Close(); }

  // Copies just what pread would, or answers false: then the caller must ask the system.
  bool Read(int descriptor, size_t position, void* buffer, size_t count);
  // For a file that is about to shrink. The window opens again when it is worth it.
  void Close();

 private:
  void Open(int descriptor);

  const char* bytes_ = nullptr;
  size_t reach_ = 0;  // where the file's last page began; the byte there is mapped too
  int misses_ = 0;
};

}  // namespace platform
