#include "platform/profile.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/file.h"
#include "platform/kernel/object.h"
#include "platform/system/ini_file.h"
#include "platform/text.h"

using namespace platform;

namespace {

// A change is a read and a write; two at once would lose one.
struct ChangeLock : std::mutex {};

IniFile Read(const char* file) { return IniFile(ReadWholeFile(file).value_or("")); }

DWORD AnswerList(const std::vector<std::string_view>& names, std::span<char> buffer) {
  std::ranges::fill(buffer, '\0');
  if (buffer.size() < 2) return 0;
  std::string list;
  for (const std::string_view name : names) list.append(name) += '\0';
  if (list.size() >= buffer.size()) list.resize(buffer.size() - 2);
  return CopyText(buffer, list);
}

}  // namespace

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* fallback,
                               char* buffer, DWORD size, const char* file) {
  const IniFile ini = Read(file);
  if (!section) return AnswerList(ini.Sections(), {buffer, size});
  if (!key) return AnswerList(ini.Keys(section), {buffer, size});
  return CopyText({buffer, size}, ini.Value(section, key).value_or(fallback ? fallback : ""));
}

int GetPrivateProfileIntA(const char* section, const char* key, int fallback, const char* file) {
  const std::string value(Read(file).Value(section, key).value_or(""));
  return value.empty() ? fallback : static_cast<int>(std::strtoll(value.c_str(), nullptr, 10));
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* file) {
  if (!section) return Fail(ERROR_INVALID_PARAMETER);
  std::scoped_lock lock(Immortal<ChangeLock>());
  const auto before = ReadWholeFile(file);
  // A file that is there and cannot be read must not be replaced by one entry.
  if (!before && GetLastError() != ERROR_FILE_NOT_FOUND) return FALSE;

  IniFile ini(before.value_or(""));
  if (!key)
    ini.RemoveSection(section);
  else if (!value)
    ini.RemoveKey(section, key);
  else
    ini.Set(section, key, value);
  const std::string after = ini.Text();
  return after == before || ReplaceWholeFile(file, after);
}
