#include "database/base/utility.h"

#include <bit>
#include <cstring>

#include "database/base/error.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/process.h"

unsigned u4ncpy(char* destination, const char* source, unsigned size) {
  if (!destination || !source) error4report(nullptr, kDbErrNull, "u4ncpy");
  if (size == 0) error4report(nullptr, kDbErrParameter, "u4ncpy");
  const unsigned length = strnlen(source, size - 1);
  std::memmove(destination, source, length);
  destination[length] = '\0';
  return length;
}

const char* u4environ(const char* name, int required) {
  const char* value = platform::EnvironmentValue(name);
  if (!value && required) {
    error4reportText(nullptr, kDbErrInfo, "expected environment variable not set to a valid value",
                     name);
  }
  return value;
}

int u4remove(const char* name) { return DeleteFileA(name) ? 0 : -1; }

int u4rename(const char* oldName, const char* newName) {
  return MoveFileExA(oldName, newName, 0) ? 0 : -1;
}

void u4pause(int hundredths) {
  if (hundredths > 0) Sleep(static_cast<DWORD>(hundredths) * 10);
}

void u4dateBytes(uint8_t* date) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  date[0] = now.wYear % 100;
  date[1] = now.wMonth;
  date[2] = now.wDay;
}

int u4log2(unsigned n) { return std::bit_width(n | 1) - 1; }
