// A field of a plain record that two threads use at once.
#pragma once

#include <atomic>

// Reads and writes like a T, atomically, and leaves its record the size and copyability of plain
// data. Call load() before passing it to a template or to printf.
template <typename T>
class SharedWord {
 public:
  T load() const { return std::atomic_ref(const_cast<T&>(value_)).load(); }
  operator T() const { return load(); }

  SharedWord& operator=(T value) {
    std::atomic_ref(value_).store(value);
    return *this;
  }

 private:
  T value_;
};
