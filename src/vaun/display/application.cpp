#include "vaun/display/application.h"

#include <bit>
#include <cstdio>

#include "platform/library.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/window.h"
#include "vaun/core/diagnostics/exit.h"

namespace {

char application_name[MAX_PATH];
char text_buffer[256];

}  // namespace

int SYS_singleinstance(const char* name) {
  if (name && !application_name[0]) platform::CopyText(application_name, name);
  if (platform::ClaimInstallFolder()) return 0;

  // A desktop may refuse to raise the window, so say why nothing new appears.
  platform::RaiseRunningCopy();
  std::fprintf(stderr, "%s is already running.\n", SYS_applicationname());
  SYS_exit();
}

const char* SYS_applicationname() {
  if (!application_name[0] && !GetModuleFileNameA(nullptr, application_name, MAX_PATH))
    platform::CopyText(application_name, "DLL");
  return application_name;
}

void SYS_getscreensize(SCREENSIZE* size) {
  *size = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0};
}

int SYS_bitcount(uint32_t value) { return std::popcount(value); }

const char* SYS_textbuffer() { return text_buffer[0] ? text_buffer : nullptr; }
void SYS_settextbuffer(const char* text) { platform::CopyText(text_buffer, text ? text : ""); }
