#include "game/frontend/controls/key_reflectors.h"

#include <mutex>
#include <vector>

#include "platform/message_queue.h"

namespace {

struct KeyReflector {
  HWND window;
  int first_key;
  int last_key;
};

// A leaf: nothing is taken while it is held, and posting waits for no one.
std::mutex g_lock;
auto& g_reflectors = *new std::vector<KeyReflector>;  // under g_lock

}  // namespace

void USERINPUT_AddKeyReflector(HWND window, int first_key, int last_key) {
  const std::scoped_lock lock(g_lock);
  g_reflectors.push_back({window, first_key, last_key});
}

void USERINPUT_RemoveKeyReflectors(HWND window, int first_key, int last_key) {
  const bool any_range = first_key == 0 && last_key == 0;
  const std::scoped_lock lock(g_lock);
  std::erase_if(g_reflectors, [&](const KeyReflector& reflector) {
    return (!window || reflector.window == window) &&
           (any_range || (reflector.first_key == first_key && reflector.last_key == last_key));
  });
}

void USERINPUT_ReflectKey(UINT message, WPARAM wparam, LPARAM lparam) {
  const std::scoped_lock lock(g_lock);
  const int key = static_cast<int>(wparam);
  for (const KeyReflector& reflector : g_reflectors)
    if (key >= reflector.first_key && key <= reflector.last_key)
      PostMessageA(reflector.window, message, wparam, lparam);
}
