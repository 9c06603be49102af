#pragma once
// A pack file mapped read-only and whole into memory, and the pack table's
// slot that holds it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/kstring.h"
#include "platform/os/mappedfile.h"

namespace KS50 {

// Held only through shared references; deleting it unmaps the file.
class TFileMapData {
public:
    // Closes, then maps the file ("::" prefix allowed). False leaves it closed.
    bool Open(const KString& path);
    void Close() { m_mapping.Close(); }
    const uint8_t* GetData() const { return m_mapping.Data(); }
    size_t GetSize() const { return m_mapping.Size(); }

private:
    platform::MappedFile m_mapping;
};

// Copies share the mapping.
class TFileMapHandler {
public:
    TFileMapHandler();
    virtual ~TFileMapHandler() = default;

    // Remembers the path and maps it; false when it cannot be mapped.
    bool Open(const KString& path);
    void Close();
    // The first byte of the view, null when not mapped.
    const uint8_t* GetData() const;
    // Mapped bytes, 0 when not mapped.
    size_t GetSize() const;
    const KString& GetPath() const { return m_path; }

private:
    std::shared_ptr<TFileMapData> m_data;
    KString m_path;
};

} // namespace KS50
