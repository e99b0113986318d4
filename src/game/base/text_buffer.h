// Where a call writes its text.
#pragma once

#include <cstddef>
#include <span>

// A char array, a span, or null. Null stands for a buffer of the module called, which belongs to
// the calling thread and holds its text until that thread's next such call.
class TextBuffer {
 public:
  TextBuffer(std::nullptr_t) {}
  TextBuffer(std::span<char> room) : room_(room) {}
  template <size_t kSize>
  TextBuffer(char (&room)[kSize]) : room_(room) {}

  std::span<char> Or(std::span<char> shared) const { return room_.empty() ? shared : room_; }

 private:
  std::span<char> room_;
};
