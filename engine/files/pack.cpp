/*
 * Loads packs. ScanPacks lists the names containing ".qxp", sorts them and passes each to
 * OpenPack. OpenPack reads the little-endian directory through TFile and writes each entry into
 * the registry as "@<index>:<offset>,<size>". It then keeps a mapping of the whole file in that
 * index's table slot. TFlatFileMap later turns such a location back into bytes through GetPack.
 * Reopening a path reuses its old slot, so locations written earlier keep the same index.
 */
#include "engine/files/pack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/directorylist.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/mutex.h"
#include "engine/files/file.h"
#include "engine/files/filemaphandler.h"

namespace KS50 {

namespace {
// HasMagic compares the first four bytes of the file against these before any of the directory is
// read.
constexpr uint8_t kMagic[4] = {'Q', 'X', 'P', 'K'};
constexpr char kPackMark[] = ".qxp";
// Listed names are always joined to this folder, whatever folder ScanPacks was handed.
constexpr char kPackFolder[] = "::assets/";

struct TPackEntry {
    KString name;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// Slots are never removed, so an index stays valid for the program's life.
std::vector<TFileMapHandler>& PackTable() {
    // StoreSlot's push_back can move the handlers, so a pointer from GetPack holds only while the
    // pack lock is held.
    static std::vector<TFileMapHandler> table;
    return table;
}

bool ReadUint32(TFile& file, uint32_t& value) {
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4) return false;
    // The value is assembled byte by byte so that the order holds on any host; for example bytes
    // 0x10, 0, 0, 0 give 16.
    value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
            uint32_t{bytes[3]} << 24;
    return true;
}

// False when the file ends inside the entry.
bool ReadEntry(TFile& file, TPackEntry& entry) {
    uint8_t length = 0;
    // A length byte is at most 255, so the name always fits; KString takes the length, so no
    // terminator is needed.
    char name[UINT8_MAX];
    // A short read of either the length or the name ends the directory there.
    if (file.Read(&length, 1) != 1 || file.Read(name, length) != length) return false;
    entry.name = KString(name, length);
    entry.name.ToLower();
    return ReadUint32(file, entry.offset) && ReadUint32(file, entry.size);
}

bool HasMagic(TFile& file) {
    uint8_t magic[4];
    return file.Read(magic, 4) == 4 && std::memcmp(magic, kMagic, 4) == 0;
}

// Registry locations carry offsets and sizes as signed 32-bit numbers.
bool LiesInside(const TPackEntry& entry, int64_t fileSize) {
    // The sum is formed in 64 bits so it cannot wrap; for example offset 90 and size 20 fail in a
    // 100-byte file.
    return entry.offset <= INT32_MAX && entry.size <= INT32_MAX &&
           int64_t{entry.offset} + entry.size <= fileSize;
}

// Registers the directory's usable entries; false when any was left out.
bool RegisterEntries(TFileRegistry& registry, TFile& file, int32_t index) {
    uint32_t count = 0;
    if (!ReadUint32(file, count)) return false;
    const int64_t fileSize = file.Size();
    bool whole = true;
    // A count that reads as negative means no entries.
    for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
        TPackEntry entry;
        // A cut-off record stops the loop, but the entries already registered stay registered.
        if (!ReadEntry(file, entry)) return false;
        // An entry out of range is skipped rather than fatal, so the later entries still register.
        if (!LiesInside(entry, fileSize)) {
            whole = false;
            continue;
        }
        // An entry with the same lower-case name from a later pack overwrites the earlier one,
        // which is how later packs replace earlier ones.
        registry[entry.name] =
            KString::Printf("@%d:%d,%d", index, static_cast<int32_t>(entry.offset),
                            static_cast<int32_t>(entry.size));
    }
    return whole;
}

// The index for a pack path: its old slot, whose mapping is closed now, or the
// next free one. Caller holds the pack lock.
int32_t ClaimSlot(const KString& packPath) {
    std::vector<TFileMapHandler>& table = PackTable();
    for (size_t index = 0; index < table.size(); ++index) {
        if (table[index].GetPath() != packPath) continue;
        // The old mapping is closed before the file is read again.
        table[index].Close();
        return static_cast<int32_t>(index);
    }
    // One past the end means a new slot, which StoreSlot appends.
    return static_cast<int32_t>(table.size());
}

void StoreSlot(int32_t index, const TFileMapHandler& handler) {
    std::vector<TFileMapHandler>& table = PackTable();
    if (index == static_cast<int32_t>(table.size()))
        table.push_back(handler);
    else
        table[static_cast<size_t>(index)] = handler;
}
} // namespace

void ScanPacks(const KString& folder, TFileRegistry& registry) {
    std::vector<KString> names;
    TDirectoryList list(folder);
    KString name;
    while (list.Next(name))
        if (std::strstr(name.CStr(), kPackMark)) names.push_back(name);
    // Sorting fixes the load order, so the last name in sort order wins any clash.
    std::sort(names.begin(), names.end());
    for (const KString& pack : names)
        OpenPack(registry, KString(kPackFolder) + pack);
}

void OpenPack(TFileRegistry& registry, const KString& packPath) {
    // The registry lock is taken before the pack lock, the order both locks require.
    TMutexLock registryLock(GetRegistryLock());
    TMutexLock packLock(GetPackLock());
    const int32_t index = ClaimSlot(packPath);
    TFile file;
    // This returns before any slot is stored; for a path that already had a slot, ClaimSlot has
    // already closed its mapping.
    if (!file.Open(packPath, kFileRead) || !HasMagic(file)) return;
    if (!RegisterEntries(registry, file, index))
        WriteLog(Format("Damaged flat file %s: entries outside the file were skipped", packPath));
    TFileMapHandler handler;
    // The slot is stored even when mapping fails, so the index written into the registry still has
    // a slot.
    if (!handler.Open(packPath)) WriteLog(Format("Failed to open flat file %s", packPath));
    StoreSlot(index, handler);
}

TMutex* GetPackLock() {
    static TMutex lock;
    return &lock;
}

const TFileMapHandler* GetPack(int32_t index) {
    const std::vector<TFileMapHandler>& table = PackTable();
    // A negative or too-large index from a malformed location gives null instead of reading past
    // the table.
    if (index < 0 || index >= static_cast<int32_t>(table.size())) return nullptr;
    return &table[static_cast<size_t>(index)];
}

} // namespace KS50
