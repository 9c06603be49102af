#pragma once
// A whole file mapped read-only into memory.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Closes any mapping, then maps the regular file at `path` whole. False
    // (and closed) when the file is missing, empty, not a regular file or
    // cannot be mapped.
    bool Open(const std::string& path);
    void Close();

    // The first byte of the mapping, null when closed.
    const uint8_t* Data() const { return m_data; }
    // Mapped bytes; 0 when closed.
    size_t Size() const { return m_size; }

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace platform
