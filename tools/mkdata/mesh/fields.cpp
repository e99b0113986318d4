#include "mkdata/mesh/fields.h"

#include <charconv>
#include <cmath>

namespace mkdata {

float Coordinate(const Row& row, size_t index) {
  const double value = row.Real(index);
  if (!std::isfinite(value) || std::fabs(value) > 1e30)
    row.Fail("'" + row[index] + "' is no finite number");
  return static_cast<float>(value);
}

VECTOR3 Point(const Row& row, size_t first) {
  return {Coordinate(row, first), Coordinate(row, first + 1), Coordinate(row, first + 2)};
}

uint32_t Colour(const Row& row, size_t index) {
  const std::string& text = row[index];
  uint32_t value = 0;
  const char* const end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value, 16);
  if ((text.size() != 6 && text.size() != 8) || result.ec != std::errc() || result.ptr != end)
    row.Fail("'" + text + "' is no colour (RRGGBB or AARRGGBB)");
  return text.size() == 6 ? 0xFF000000 | value : value;
}

}  // namespace mkdata
