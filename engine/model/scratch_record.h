// Scratch memory for one record that holds pointers or other 8-byte fields. Scratch memory
// hands out blocks on 4-byte boundaries only, so such a record is placed at its own
// alignment inside a slightly larger block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/runtime/scratch.h"

// A zero-filled T at T's alignment, valid as long as scratch memory; null when
// scratch_alloc fails (it has reported).
template <typename T>
T *scratch_record()
{
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 16);
    void *block = scratch_alloc(sizeof(T) + alignof(T) - 1);
    if (!block) return nullptr;
    auto address = reinterpret_cast<uintptr_t>(block);
    address = (address + alignof(T) - 1) & ~(uintptr_t{alignof(T)} - 1);
    return reinterpret_cast<T *>(address);
}
