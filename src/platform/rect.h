// Points and rectangles in pixels. A rectangle's right and bottom edges lie just outside it.
#pragma once

#include <algorithm>

#include "platform/types.h"

struct POINT {
  LONG x;
  LONG y;

  bool operator==(const POINT&) const = default;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;

  constexpr LONG width() const { return right - left; }
  constexpr LONG height() const { return bottom - top; }
  bool operator==(const RECT&) const = default;
};

constexpr bool IsRectEmpty(const RECT* rect) {
  return rect->right <= rect->left || rect->bottom <= rect->top;
}

constexpr bool PtInRect(const RECT* rect, POINT point) {
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
         point.y < rect->bottom;
}

constexpr void OffsetRect(RECT* rect, int dx, int dy) {
  *rect = {rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
}

// What both cover. False, and all zeros, when that is nothing.
constexpr bool IntersectRect(RECT* result, const RECT* a, const RECT* b) {
  const RECT common = {std::max(a->left, b->left), std::max(a->top, b->top),
                       std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
  *result = IsRectEmpty(&common) ? RECT{} : common;
  return !IsRectEmpty(result);
}

// The smallest rectangle around both; an empty one does not count.
constexpr void UnionRect(RECT* result, const RECT* a, const RECT* b) {
  if (IsRectEmpty(a) || IsRectEmpty(b))
    *result = IsRectEmpty(a) ? *b : *a;
  else
    *result = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
               std::max(a->bottom, b->bottom)};
}
