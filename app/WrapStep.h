#pragma once
#include <cstdint>

// The index step places on from index in a ring of count entries (count above 0), wrapping either
// way. Wide enough that no u32 row or i32 index plus a step wraps.
constexpr int64_t WrapStep(int64_t index, int64_t step, int64_t count)
{
    return ((index + step) % count + count) % count;
}
