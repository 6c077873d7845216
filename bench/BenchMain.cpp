#include <benchmark/benchmark.h>

#include <malloc.h>

int main(int argc, char** argv)
{
    // Freed memory stays with the process and large blocks come from the heap, so that a benchmark
    // measures its own code rather than whether the last iteration's pages went back to the system.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
