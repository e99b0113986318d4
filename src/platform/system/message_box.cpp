#include "platform/message_box.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include "platform/process.h"
#include "platform/text.h"

namespace {

constexpr UINT kButtonsMask = 0x0F;
constexpr UINT kIconMask = 0xF0;

std::atomic<platform::MessageBoxHook> g_hook = nullptr;

std::vector<SDL_MessageBoxButtonData> ButtonsFor(UINT style) {
  constexpr Uint32 kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  switch (style & kButtonsMask) {
    case MB_OKCANCEL: return {{0, IDOK, "OK"}, {kEscape, IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{0, IDABORT, "Abort"}, {0, IDRETRY, "Retry"}, {0, IDIGNORE, "Ignore"}};
    case MB_YESNO: return {{0, IDYES, "Yes"}, {kEscape, IDNO, "No"}};
    case MB_RETRYCANCEL: return {{0, IDRETRY, "Retry"}, {kEscape, IDCANCEL, "Cancel"}};
    default: return {{kEscape, IDOK, "OK"}};
  }
}

Uint32 IconFor(UINT style) {
  switch (style & kIconMask) {
    case MB_ICONHAND: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

void platform::SetMessageBoxHook(MessageBoxHook hook) { g_hook = hook; }

int MessageBoxA(HWND, const char* text, const char* caption, UINT style) {
  if (!text) text = "";
  if (!caption) caption = "Error";
  if (const platform::MessageBoxHook hook = g_hook) return hook(text, caption, style);

  const std::string title = platform::ToUtf8(caption);
  const std::string message = platform::ToUtf8(text);
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());

  auto buttons = ButtonsFor(style);
  auto& preferred = buttons[std::min<size_t>(style & MB_DEFBUTTON2 ? 1 : 0, buttons.size() - 1)];
  preferred.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  if (platform::HeadlessRequested()) return preferred.buttonid;

  const SDL_MessageBoxData box{IconFor(style) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                               nullptr,
                               title.c_str(),
                               message.c_str(),
                               static_cast<int>(buttons.size()),
                               buttons.data()};
  int chosen = -1;
  return SDL_ShowMessageBox(&box, &chosen) == 0 && chosen > 0 ? chosen : preferred.buttonid;
}
