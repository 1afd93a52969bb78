#pragma once
// A stable sort in place for the short lists sorted every frame (components to start, canvases to hit
// or draw): std::stable_sort asks the heap for a buffer each time, this never allocates.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T, class Less>
void insertionSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        std::size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}

}  // namespace engine
