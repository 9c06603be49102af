/*
 * Opens one pack entry from its registry location "@<pack>:<offset>,<size>". Open parses the three
 * numbers, looks the pack up in the pack table under the pack lock, checks that the entry lies
 * inside that pack's mapping, and attaches the span to the mapped bytes in place. Reading then
 * copies from memory and never touches the disk.
 */
#include "engine/files/flatfilemap.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/mutex.h"
#include "engine/files/filemaphandler.h"
#include "engine/files/pack.h"

namespace KS50 {

namespace {
// The parts of "@<pack>:<offset>,<size>".
struct TEntryLocation {
    // -1 marks a part that did not parse, so Open can reject it after ParseLocation has accepted
    // the shape alone.
    long pack = -1;
    long offset = -1;
    long size = -1;
};

// A decimal number right at `text`; -1 when there is none or it is out of range.
long ParseNumber(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // The cap is INT32_MAX because Open narrows the pack index and the size to int32_t; for
    // example "3000000000" gives -1.
    return end == text || errno != 0 || value < 0 || value > INT32_MAX ? -1 : value;
}

// False for a location without ':' or ','.
bool ParseLocation(const char* text, TEntryLocation& location) {
    const char* colon = std::strchr(text, ':');
    // The comma is searched for only after the colon; without a colon it stays null. For example
    // "@2:128,64" gives pack 2, offset 128 and size 64.
    const char* comma = colon ? std::strchr(colon, ',') : nullptr;
    if (text[0] != '@' || !comma) return false;
    location = {ParseNumber(text + 1), ParseNumber(colon + 1), ParseNumber(comma + 1)};
    return true;
}
} // namespace

bool TFlatFileMap::Open(const KString& location, int32_t) {
    // Holding the pack lock keeps OpenPack from closing or replacing this slot while its mapping
    // is read.
    TMutexLock lock(GetPackLock());
    // Closing first means every failure below leaves the file detached.
    Close();
    TEntryLocation entry;
    if (!ParseLocation(location.CStr(), entry) || entry.pack < 0) return false;
    const TFileMapHandler* pack = GetPack(static_cast<int32_t>(entry.pack));
    if (!pack) return false;
    if (!pack->GetData()) {
        WriteLog(Format("error reading %s from flat file", location));
        return false;
    }
    // Both values are at most INT32_MAX, so their sum cannot wrap in size_t; for example offset
    // 100 and size 50 need a mapping of at least 150 bytes.
    if (entry.offset < 0 || entry.size < 0 ||
        static_cast<size_t>(entry.offset) + static_cast<size_t>(entry.size) > pack->GetSize())
        return false;
    Attach(pack->GetData() + entry.offset, static_cast<int32_t>(entry.size));
    return true;
}

} // namespace KS50
