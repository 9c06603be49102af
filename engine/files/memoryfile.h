#pragma once
// A read-only view of a block of program memory, named "&<address>,<size>"
// in decimal. The block is not owned: whoever registered it keeps it alive.

#include "engine/files/spanfiledata.h"

namespace KS50 {

class TMemoryFile : public TSpanFileData {
public:
    TMemoryFile() : TSpanFileData(TEndOfFile::AtSize) {}
    // False (and closed) for a writing mode, a name without ',', address 0 or
    // a size that does not fit 32 bits.
    bool Open(const KString& name, int32_t mode) override;
    void Close() override { Detach(); }
    // Memory blocks are never written.
    int32_t Write(const void*, int32_t) override { return 0; }
};

} // namespace KS50
