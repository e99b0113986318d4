// Sorting in place.
#pragma once

#include <cstddef>

// Ascending by `compare`, for elements of any size. Not stable, but the same on every machine.
void SYS_qsort(void* base, int count, size_t size, int (*compare)(const void*, const void*));

// Sorts `keys` into descending order; each of `values` moves with its key.
void SYS_shellsortpairs(int count, int* keys, int* values);
