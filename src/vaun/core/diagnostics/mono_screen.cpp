#include "vaun/core/diagnostics/mono_screen.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "vaun/core/text/bounded_text.h"

namespace {

constexpr int kCells = kMonoColumns * kMonoRows;
constexpr int kLineSize = 256;
constexpr char kAttributeFollows = 14;

using Screen = std::array<uint16_t, kCells>;

std::mutex screen_mutex;
std::array<Screen, 2> screens;  // monochrome and colour
Screen* screen = &screens[0];
int cursor = 12 * kMonoColumns;
uint8_t attribute = 7;
int tab_width = 8;
int scroll_top = 0;

bool IsOnScreen(int column, int row) {
  return column >= 0 && column < kMonoColumns && row >= 0 && row < kMonoRows;
}

void ScrollIfPastEnd() {
  if (cursor < kCells) return;
  const auto top = screen->begin() + scroll_top * kMonoColumns;
  std::fill(std::shift_left(top, screen->end(), kMonoColumns), screen->end(), 0);
  cursor = kCells - kMonoColumns;
}

void Put(char character) {
  const int column = cursor % kMonoColumns;
  switch (character) {
    case '\b': cursor = std::max(cursor - 1, 0); break;
    case '\t':
      if (tab_width > 1) cursor += std::min(tab_width - column % tab_width, kCells - cursor);
      break;
    case '\n':
      cursor += kMonoColumns - column;
      ScrollIfPastEnd();
      break;
    case '\f': screen->fill(0); [[fallthrough]];
    case '\v': cursor = scroll_top * kMonoColumns; break;
    default:
      if (character < ' ') break;
      ScrollIfPastEnd();
      (*screen)[cursor++] = attribute << 8 | character;
  }
}

void Write(const char* text) {
  for (; *text; ++text) {
    if (*text != kAttributeFollows) {
      Put(*text);
    } else if (text[1]) {
      attribute = *++text;
    }
  }
}

}  // namespace

int MONO_printf(const char* format, ...) {
  VAUN_FORMAT_TEXT(text, kLineSize, format);
  MONO_puts(text);
  return 0;
}

int MONO_printat(int column, int row, const char* format, ...) {
  VAUN_FORMAT_TEXT(text, kLineSize, format);
  std::scoped_lock lock(screen_mutex);
  if (IsOnScreen(column, row)) cursor = row * kMonoColumns + column;
  Write(text);
  return 0;
}

void MONO_puts(const char* text) {
  std::scoped_lock lock(screen_mutex);
  Write(text);
}

void MONO_clear() {
  std::scoped_lock lock(screen_mutex);
  screen->fill(0);
}

void MONO_setscrolltop(int row) {
  std::scoped_lock lock(screen_mutex);
  if (IsOnScreen(0, row)) scroll_top = row;
}

void MONO_setattr(int value) {
  std::scoped_lock lock(screen_mutex);
  attribute = value;
}

void MONO_settab(int width) {
  std::scoped_lock lock(screen_mutex);
  if (width >= 1) tab_width = width;
}

void MONO_setsegment(int segment) {
  std::scoped_lock lock(screen_mutex);
  if (segment == 0 || segment == 1) screen = &screens[segment];
}

uint16_t MONO_cell(int column, int row) {
  std::scoped_lock lock(screen_mutex);
  return IsOnScreen(column, row) ? (*screen)[row * kMonoColumns + column] : 0;
}

void MONO_clearstrings(char* first, char* second) {
  *first = '\0';
  *second = '\0';
}
