// Benchmark entry: the main thread takes thread number 0 before anything else,
// as it does when the program starts. Left unnumbered, it would share 0 with
// the first engine thread, and the loader would take it for its own thread.

#include <benchmark/benchmark.h>

#include "engine/base/thread.h"

int main(int argc, char** argv) {
    KS50::NumberThread();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
