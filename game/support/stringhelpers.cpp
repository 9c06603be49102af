/*
 * In-place string tools. SplitString copies its input into a buffer, NextToken cuts that buffer at
 * each separator by writing NUL bytes, and TrimSpaces narrows each piece, so the caller's text is
 * not written.
 */
#include "stringhelpers.h"

#include <cstring>

char* DupString(const char* text) {
    if (!text) return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

char* TrimSpaces(char* text) {
    if (!text) return nullptr;
    while (*text == ' ')
        ++text;
    char* end = text + std::strlen(text);
    while (end > text && end[-1] == ' ')
        --end;
    *end = '\0';
    return text;
}

char* NextToken(char* text, char** context, char separator) {
    *context = text;
    char* end = std::strchr(text, separator);
    // strchr also finds the terminating NUL, so a NUL separator is excluded here and makes the
    // whole text a single token.
    if (end && separator != '\0') {
        *end = '\0';
        return end + 1;
    }
    end = text + std::strlen(text);
    return end == text ? nullptr : end;
}

int SplitString(const char* text, char separator, std::vector<std::string>& list) {
    list.clear();
    if (!text || !*text) return 0;
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    char* next = copy.data();
    char* token = nullptr;
    while ((next = NextToken(next, &token, separator))) {
        const char* piece = TrimSpaces(token);
        if (*piece) list.emplace_back(piece);
    }
    return static_cast<int>(list.size());
}
