#include "platform/process.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "platform/drive/host.h"
#include "platform/message_box.h"
#include "platform/text.h"

using namespace platform;

namespace {

// The game's changes lie over the host's environment, which is not safe to change among threads.
struct Environment {
  std::mutex mutex;
  std::map<std::string, const char*> changed;
  std::set<std::string> values;  // every value ever set, so that pointers to them stay good
};

}  // namespace

namespace platform {

const char* EnvironmentValue(const char* name) {
  auto& environment = Immortal<Environment>();
  std::scoped_lock lock(environment.mutex);
  const std::string key = ToUpper(name);
  if (const auto found = environment.changed.find(key); found != environment.changed.end())
    return found->second;
  return key == "TEMP" || key == "TMP" ? nullptr : std::getenv(name);
}

bool HeadlessRequested() {
  const char* const value = std::getenv("KOV_HEADLESS");
  return value && *value && *value != '0';
}

}  // namespace platform

DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size) {
  const char* const value = EnvironmentValue(name);
  return value ? AnswerText(value, buffer, size) : 0;
}

BOOL SetEnvironmentVariableA(const char* name, const char* value) {
  auto& environment = Immortal<Environment>();
  std::scoped_lock lock(environment.mutex);
  environment.changed[ToUpper(name)] =
      value ? environment.values.insert(value).first->c_str() : nullptr;
  return TRUE;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

void ExitProcess(UINT code) {
  std::fflush(stdout);
  _exit(static_cast<int>(code));
}

void FatalAppExitA(UINT, const char* text) {
  MessageBoxA(nullptr, text, "Application Error", MB_ICONHAND);
  ExitProcess(1);
}

void OutputDebugStringA(const char* text) { std::fputs(ToUtf8(text).c_str(), stderr); }
