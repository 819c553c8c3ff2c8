// The library's quicksort, driven by a comparison callback: over a block of equal-sized elements, or over indexes
// with a swap callback of the caller's.
#pragma once

#include <cstdint>

// Less than 0, 0 or more than 0 as the first element sorts before, with or after the second.
using KVCompareFunction = std::int32_t (*)(const void* left, const void* right);
using KVIndexCompareFunction = std::int16_t (*)(unsigned left, unsigned right);
using KVIndexSwapFunction = void (*)(unsigned left, unsigned right);

void KVQuickSort(void* base, unsigned count, unsigned size, KVCompareFunction compare);
void KVQuickSortIndexed(unsigned count, KVIndexCompareFunction compare, KVIndexSwapFunction swap);

// Part of the library's stop sequence; the containers keep nothing that needs releasing.
void ContainerReleaseHook();
