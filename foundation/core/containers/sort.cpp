#include "foundation/core/containers/sort.h"

#include <cstring>

namespace {

// The elements of one sort. The pivot is followed as it moves, so that it is always compare's second argument.
template <typename Elements>
class QuickSort {
public:
    explicit QuickSort(const Elements& elements) : m_elements(elements) {}

    // The left part by recursion, the right part by looping.
    void Sort(unsigned lo, unsigned hi)
    {
        while (lo < hi) {
            const unsigned middle = Partition(lo, hi);
            Sort(lo, middle);
            lo = middle + 1;
        }
    }

private:
    unsigned Partition(unsigned lo, unsigned hi)
    {
        unsigned pivot = lo + (hi - lo) / 2;
        unsigned j = hi + 1;
        unsigned i = lo - 1;
        for (;;) {
            do
                --j;
            while (m_elements.Compare(j, pivot) > 0);
            do
                ++i;
            while (m_elements.Compare(i, pivot) < 0);
            if (i >= j)
                return pivot == hi ? pivot - 1 : pivot;
            if (pivot < i)
                pivot = i;
            if (pivot > j)
                pivot = j;
            m_elements.Swap(i, j);
            if (i == pivot) {
                pivot = j;
                ++j;
            } else if (j == pivot) {
                pivot = i;
                --i;
            }
        }
    }

    const Elements& m_elements;
};

struct Block {
    unsigned char* base;
    unsigned size;
    KVCompareFunction compare;

    unsigned char* At(unsigned index) const { return base + std::size_t{index} * size; }
    std::int32_t Compare(unsigned left, unsigned right) const { return compare(At(left), At(right)); }

    template <typename Unit>
    static void SwapUnits(unsigned char* left, unsigned char* right)
    {
        Unit a, b;
        std::memcpy(&a, left, sizeof a);
        std::memcpy(&b, right, sizeof b);
        std::memcpy(left, &b, sizeof b);
        std::memcpy(right, &a, sizeof a);
    }

    void Swap(unsigned leftIndex, unsigned rightIndex) const
    {
        unsigned char* left = At(leftIndex);
        unsigned char* right = At(rightIndex);
        switch (size) {
        case 1:
            return SwapUnits<std::uint8_t>(left, right);
        case 2:
            return SwapUnits<std::uint16_t>(left, right);
        case 4:
            return SwapUnits<std::uint32_t>(left, right);
        default:
            break;
        }
        unsigned offset = 0;
        for (; offset + 4 <= size; offset += 4)
            SwapUnits<std::uint32_t>(left + offset, right + offset);
        for (; offset < size; ++offset)
            SwapUnits<std::uint8_t>(left + offset, right + offset);
    }
};

struct Indexes {
    KVIndexCompareFunction compare;
    KVIndexSwapFunction swap;

    std::int32_t Compare(unsigned left, unsigned right) const { return compare(left, right); }
    void Swap(unsigned left, unsigned right) const { swap(left, right); }
};

} // namespace

void KVQuickSort(void* base, unsigned count, unsigned size, KVCompareFunction compare)
{
    if (count == 0)
        return;
    const Block block{static_cast<unsigned char*>(base), size, compare};
    QuickSort(block).Sort(0, count - 1);
}

void KVQuickSortIndexed(unsigned count, KVIndexCompareFunction compare, KVIndexSwapFunction swap)
{
    if (count == 0)
        return;
    const Indexes indexes{compare, swap};
    QuickSort(indexes).Sort(0, count - 1);
}

void ContainerReleaseHook() {}
