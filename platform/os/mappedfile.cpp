/*
 * Maps a whole regular file read-only with mmap, keeping its start and size until Close or
 * destruction unmaps it.
 */
#include "platform/os/mappedfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// Owns a descriptor only while the mapping is made; a mapping outlives it.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};
} // namespace

MappedFile::~MappedFile() {
    Close();
}

bool MappedFile::Open(const std::string& path) {
    Close();
    // Every early return closes the descriptor through Descriptor's destructor.
    Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return false;
    struct stat info {};
    // An mmap of zero length fails, so empty files are refused before mapping.
    if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return false;
    const size_t size = static_cast<size_t>(info.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd, 0);
    if (data == MAP_FAILED) return false;
    m_data = static_cast<const uint8_t*>(data);
    m_size = size;
    return true;
}

void MappedFile::Close() {
    // munmap needs the exact length that was mapped, which m_size holds.
    if (m_data) munmap(const_cast<uint8_t*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
}

} // namespace platform
