#include "vaun/core/algorithms/sort.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr int kLeastToPartition = 4;
constexpr int kLeastForMedian = 6;
constexpr int kLargestGap = 797161;  // the thirteenth of 1, 4, 13, 40...

// Quicksort down to short runs, which one insertion sort over the whole array then finishes.
class Sorter {
 public:
  Sorter(void* base, size_t size, int (*compare)(const void*, const void*))
      : base_(static_cast<uint8_t*>(base)), size_(size), compare_(compare) {}

  void Sort(int count) {
    SortRoughly(0, count);
    MoveLeastToFront(std::min(count, kLeastToPartition));
    for (int i = 1; i < count; ++i) Insert(i);
  }

 private:
  uint8_t* At(int index) const { return base_ + index * size_; }
  int Compare(int a, int b) const { return compare_(At(a), At(b)); }

  void Swap(int a, int b) {
    if (a != b) std::swap_ranges(At(a), At(a + 1), At(b));
  }

  int Median(int first, int middle, int last) const {
    const auto [low, high] =
        Compare(first, middle) > 0 ? std::pair(middle, first) : std::pair(first, middle);
    if (Compare(high, last) <= 0) return high;
    return Compare(low, last) < 0 ? last : low;
  }

  // Splits the range around its middle element and returns where that ends up.
  int Partition(int begin, int end) {
    int pivot = begin + (end - begin) / 2;
    if (end - begin >= kLeastForMedian) Swap(pivot, Median(begin, pivot, end - 1));
    int low = begin;
    int high = end - 1;
    while (true) {
      while (low < pivot && Compare(low, pivot) <= 0) ++low;
      while (high > pivot && Compare(pivot, high) <= 0) --high;
      if (low == high) return pivot;
      Swap(low, high);
      if (low == pivot) {
        pivot = high;
        ++low;
      } else if (high == pivot) {
        pivot = low;
        --high;
      } else {
        ++low;
        --high;
      }
    }
  }

  // Recursing into the smaller side only keeps the stack shallow.
  void SortRoughly(int begin, int end) {
    while (end - begin >= kLeastToPartition) {
      const int pivot = Partition(begin, end);
      if (pivot - begin < end - pivot) {
        SortRoughly(begin, pivot);
        begin = pivot + 1;
      } else {
        SortRoughly(pivot + 1, end);
        end = pivot;
      }
    }
  }

  void MoveLeastToFront(int count) {
    int least = 0;
    for (int i = 1; i < count; ++i) {
      if (Compare(least, i) > 0) least = i;
    }
    Swap(0, least);
  }

  void Insert(int index) {
    int place = index;
    while (place > 0 && Compare(place - 1, index) > 0) --place;
    std::rotate(At(place), At(index), At(index + 1));
  }

  uint8_t* base_;
  size_t size_;
  int (*compare_)(const void*, const void*);
};

}  // namespace

void SYS_qsort(void* base, int count, size_t size, int (*compare)(const void*, const void*)) {
  if (count > 1) Sorter(base, size, compare).Sort(count);
}

void SYS_shellsortpairs(int count, int* keys, int* values) {
  for (int gap = kLargestGap; gap > 0; gap /= 3) {
    for (int i = gap; i < count; ++i) {
      for (int j = i; j >= gap && keys[j - gap] < keys[j]; j -= gap) {
        std::swap(keys[j - gap], keys[j]);
        std::swap(values[j - gap], values[j]);
      }
    }
  }
}
