// Chance that is the same in every build.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

namespace mkdata {

class Dice {
 public:
  // Dice are seeded with what they decide, so that one change in a source changes little else.
  explicit Dice(std::string_view subject, int number = 0) : state_(number) {
    for (char letter : subject) state_ = Next() + letter;
  }

  // Both ends included.
  int Between(int lowest, int highest) { return lowest + Next() % (highest - lowest + 1); }
  bool Chance(int percent) { return Between(0, 99) < percent; }
  // Within `reach` of 0, and mostly near it.
  double Spread(double reach) {
    int sum = 0;
    for (int die = 0; die < 3; ++die) sum += Between(-1000, 1000);
    return reach * sum / 3000;
  }
  template <typename List>
  const auto& Pick(const List& list) {
    return list[Between(0, std::size(list) - 1)];
  }
  template <typename List>
  void Shuffle(List& list) {
    for (int last = std::ssize(list) - 1; last > 0; --last)
      std::swap(list[last], list[Between(0, last)]);
  }

 private:
  uint64_t Next() {
    uint64_t mixed = state_ += 0x9E3779B97F4A7C15;
    mixed = (mixed ^ mixed >> 30) * 0xBF58476D1CE4E5B9;
    mixed = (mixed ^ mixed >> 27) * 0x94D049BB133111EB;
    return mixed ^ mixed >> 31;
  }

  uint64_t state_;
};

}  // namespace mkdata
