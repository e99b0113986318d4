// The caller's block, from which everything that the library keeps is carved. First fit: the data
// grows from the front, and a sorted table of the blocks in use from the back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace sound {

void OpenArena(void* block, int size);
// Aligned for vectors; null when nothing fits.
void* Allocate(size_t size);
// kSoundBadHandle for what is not a block.
int Free(void* block);
int PeakArenaPercent();

struct ArenaDeleter {
  template <typename T>
  void operator()(T* object) const {
    std::destroy_at(object);
    Free(object);
  }
};

template <typename T>
using Owned = std::unique_ptr<T, ArenaDeleter>;

// Null when nothing fits.
template <typename T, typename... Arguments>
Owned<T> Make(Arguments&&... arguments) {
  void* const place = Allocate(sizeof(T));
  return Owned<T>(place ? new (place) T(std::forward<Arguments>(arguments)...) : nullptr);
}

// Value-initialised elements; empty when they do not fit.
template <typename T>
class OwnedArray : public std::span<T> {
 public:
  OwnedArray() = default;
  explicit OwnedArray(size_t count) {
    T* const first = count ? static_cast<T*>(Allocate(count * sizeof(T))) : nullptr;
    if (!first) return;
    std::uninitialized_value_construct_n(first, count);
    View() = {first, count};
  }
  OwnedArray(OwnedArray&& other) : std::span<T>(std::exchange(other.View(), {})) {}
  OwnedArray& operator=(OwnedArray other) {
    std::swap(View(), other.View());
    return *this;
  }
  ~OwnedArray() {
    if (this->empty()) return;
    std::destroy(this->begin(), this->end());
    Free(this->data());
  }

 private:
  std::span<T>& View() { return *this; }
};

}  // namespace sound
