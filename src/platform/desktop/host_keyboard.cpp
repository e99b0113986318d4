#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/desktop/host_input.h"
#include "platform/desktop/keys.h"
#include "platform/text.h"

namespace platform::host {
namespace {

// Our keys by SDL's scan codes, which are those of USB.
constexpr auto kKeys = [] {
  std::array<BYTE, SDL_NUM_SCANCODES> keys = {};
  const auto run = [&](int first, std::initializer_list<BYTE> values) {
    std::ranges::copy(values, keys.begin() + first);
  };
  run(SDL_SCANCODE_A,
      {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
       0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C});
  run(SDL_SCANCODE_1, {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B});
  run(SDL_SCANCODE_RETURN, {0x1C, 0x01, 0x0E, 0x0F, 0x39});
  run(SDL_SCANCODE_MINUS,
      {0x0C, 0x0D, 0x1A, 0x1B, 0x2B, 0x2B, 0x27, 0x28, 0x29, 0x33, 0x34, 0x35, 0x3A});
  run(SDL_SCANCODE_F1, {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58});
  run(SDL_SCANCODE_PRINTSCREEN, {0xB7, 0x46, 0x45, 0xD2, 0xC7, 0xC9, 0xD3, 0xCF, 0xD1});
  run(SDL_SCANCODE_RIGHT, {0xCD, 0xCB, 0xD0, 0xC8});
  run(SDL_SCANCODE_NUMLOCKCLEAR, {0xC5, 0xB5, 0x37, 0x4A, 0x4E, 0x9C});
  run(SDL_SCANCODE_KP_1, {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52, 0x53});
  run(SDL_SCANCODE_NONUSBACKSLASH, {0x56, 0xDD});
  run(SDL_SCANCODE_LCTRL, {0x1D, 0x2A, 0x38, 0xDB, 0x9D, 0x36, 0xB8, 0xDC});
  return keys;
}();

// SDL queues a press's text right behind the press.
std::string TakeTextOfPress() {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) != 1 ||
      next.type != SDL_TEXTINPUT)
    return {};
  SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
  return FromUtf8(next.text.text);
}

void TypeCharacters(std::string_view text) {
  for (char character : text) desktop::TypeCharacter(character);
}

void HandleKey(const SDL_Keysym& symbol, bool down) {
  const int key = kKeys[symbol.scancode];
  if (!key) return;
  const bool is_letter = symbol.sym >= SDLK_a && symbol.sym <= SDLK_z;
  const std::string text = down ? TakeTextOfPress() : "";
  desktop::ChangeLayoutKey(key, down, is_letter ? static_cast<BYTE>(symbol.sym - SDLK_a + 'A') : 0,
                           text[0]);
  if (text.size() > 1) TypeCharacters(text.substr(1));
}

}  // namespace

void HandleKeyboardEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
    HandleKey(event.key.keysym, event.type == SDL_KEYDOWN);
  if (event.type == SDL_TEXTINPUT) TypeCharacters(FromUtf8(event.text.text));
}

}  // namespace platform::host
