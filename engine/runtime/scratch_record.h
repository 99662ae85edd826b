// Scratch memory for records and arrays that hold pointers or other 8-byte fields. Scratch
// memory hands out blocks on 4-byte boundaries only, so such data is placed at its own
// alignment inside a slightly larger block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/runtime/scratch.h"

// n zero-filled Ts at T's alignment, valid as long as scratch memory; null when
// scratch_alloc fails (it has reported).
template <typename T>
T *scratch_array(size_t n)
{
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 16);
    void *block = scratch_alloc(sizeof(T) * n + alignof(T) - 1);
    if (!block) return nullptr;
    auto address = reinterpret_cast<uintptr_t>(block);
    address = (address + alignof(T) - 1) & ~(uintptr_t{alignof(T)} - 1);
    return reinterpret_cast<T *>(address);
}

// One zero-filled T, as scratch_array.
template <typename T>
T *scratch_record()
{
    return scratch_array<T>(1);
}
