// What CreateFileA can open besides files. Private to the platform layer.
#pragma once

#include <string_view>

#include "platform/kernel/object.h"

namespace platform {

struct Device : Object {
  virtual BOOL Read(void* buffer, DWORD count, void* overlapped) = 0;
  virtual BOOL Write(const void* buffer, DWORD count, void* overlapped) = 0;
};

constexpr std::string_view kSerialPortPrefix = "\\\\.\\COM";

// Takes the number that follows the prefix; answers INVALID_HANDLE_VALUE on failure.
HANDLE OpenSerialPort(std::string_view number);

}  // namespace platform
