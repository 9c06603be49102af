#pragma once
// A float array that checks its size and every index, logging misuse instead
// of reading outside its storage.

#include <cstdint>
#include <vector>

class FloatArray {
public:
    // A size of 0 or less logs "Array size error!" and leaves no storage.
    explicit FloatArray(int32_t size);

    // The element at index; any other index logs "Bounds error!" and gives the
    // first element, or a zero that belongs to no element when there is none.
    float& At(int32_t index);
    int32_t Size() const { return size; }

private:
    std::vector<float> elements;
    int32_t size = 0;
    float none = 0.0f;
};
