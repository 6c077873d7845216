#pragma once
// Every operator new of the benchmark program is counted, so that a benchmark can report how many
// allocations its timed code made.
#include <cstdint>

// Allocations through operator new since the program started.
uint64_t AllocationsSoFar();
