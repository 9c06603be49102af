#pragma once
// One entry of a mapped pack, read straight from the mapping.

#include "engine/files/spanfiledata.h"

namespace KS50 {

class TFlatFileMap : public TSpanFileData {
public:
    TFlatFileMap() : TSpanFileData(TEndOfFile::AfterShortRead) {}
    // Opens a location "@<pack>:<offset>,<size>". False (and closed) for an
    // unknown pack, a pack that is not mapped (logged), a malformed location
    // or an entry that does not lie inside the mapping. Never writable.
    bool Open(const KString& location, int32_t mode) override;
    void Close() override { Detach(); }
    int32_t Write(const void*, int32_t) override { return 0; }
};

} // namespace KS50
