// Small helpers of the input modules.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <utility>

// Stores each value whose destination is not null.
template <typename Value>
void SetOutputs(std::initializer_list<std::pair<Value*, Value>> outputs) {
  for (const auto& [destination, value] : outputs)
    if (destination) *destination = value;
}

// Unlike std::clamp this allows limits that cross: the maximum wins.
constexpr int HoldWithin(int value, int minimum, int maximum) {
  return std::min(maximum, std::max(minimum, value));
}
