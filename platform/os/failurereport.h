#pragma once
// Failures of the platform layer, in the library's own words. Each failure is
// one line with the values that failed; the program decides where lines go.

#include <string>

namespace platform {

using FailureSink = void (*)(const char* line);

// Where lines go from now on, from any thread; null sends them to standard error.
void SetFailureSink(FailureSink sink);
// Hands one line to the sink; line breaks inside it (a GL info log) become "; ".
void ReportFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform
