/*
 * Formats a printf-style message, folds it to one line and hands it to an atomically stored sink,
 * or to standard error when none is set.
 */
#include "platform/os/failurereport.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace platform {

namespace {

std::atomic<FailureSink> g_sink{nullptr};

// A multi-line library message still makes one line.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\r') continue;
        if (c == '\n')
            line += "; ";
        else
            line += c;
    }
    // A message ending in line breaks would end in "; ", so these are trimmed: "bad" plus a
    // newline gives "bad".
    while (line.size() >= 2 && line.compare(line.size() - 2, 2, "; ") == 0)
        line.resize(line.size() - 2);
    return line;
}

} // namespace

void SetFailureSink(FailureSink sink) {
    g_sink.store(sink);
}

void ReportFailure(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    // The first pass only measures, on a copy, because a va_list can be consumed once.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    const std::string line = OneLine(text);
    if (FailureSink sink = g_sink.load())
        sink(line.c_str());
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace platform
