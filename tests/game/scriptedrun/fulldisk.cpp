/*
 * Wraps SQLite's default VFS in one named "fulldisk" and registers it as the new default, so files
 * SQLite opens afterwards pass through these io methods. Open places the real file right after a
 * small header in the same block, and each method forwards to that real file. Only Write looks at
 * the shared flag, returning SQLITE_FULL once FillTheDisk sets it. Files opened before
 * InstallFullDisk keep the real VFS's methods.
 */
#include "tests/game/scriptedrun/fulldisk.h"

#include <sqlite3.h>

#include <atomic>

namespace scriptedrun {

namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_wrapper;
sqlite3_io_methods g_methods;
// Once set it is never cleared, so every later write fails.
std::atomic<bool> g_full{false};

// The wrapper's file: the real one lies right after it.
struct WrappedFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<WrappedFile*>(file)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), data, n, at);
}
int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    // Reads, syncs, truncates and locks still reach the real file; only writes fail.
    if (g_full) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

// Version 1 of the methods: no shared memory and no mapping, which the
// database's rollback journal does not use.
int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<WrappedFile*>(file);
    // The real file's storage starts just past the header, which the szOsFile set in
    // InstallFullDisk reserves.
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    const int result = g_real->xOpen(g_real, name, wrapped->real, flags, outFlags);
    // If the real open left no methods, SQLite sees none here either and will not call this
    // wrapper's Close.
    wrapped->base.pMethods = wrapped->real->pMethods ? &g_methods : nullptr;
    return result;
}

} // namespace

bool InstallFullDisk() {
    g_real = sqlite3_vfs_find(nullptr);
    if (!g_real) return false;
    // Zeroing leaves the shared-memory and mapping members null, and version 1 keeps SQLite from
    // reading them.
    g_methods = sqlite3_io_methods{};
    g_methods.iVersion = 1;
    g_methods.xClose = Close;
    g_methods.xRead = Read;
    g_methods.xWrite = Write;
    g_methods.xTruncate = Truncate;
    g_methods.xSync = Sync;
    g_methods.xFileSize = FileSize;
    g_methods.xLock = Lock;
    g_methods.xUnlock = Unlock;
    g_methods.xCheckReservedLock = CheckReservedLock;
    g_methods.xFileControl = FileControl;
    g_methods.xSectorSize = SectorSize;
    g_methods.xDeviceCharacteristics = DeviceCharacteristics;
    // The copy sends every VFS call except xOpen straight to the real VFS.
    g_wrapper = *g_real;
    g_wrapper.zName = "fulldisk";
    g_wrapper.szOsFile = static_cast<int>(sizeof(WrappedFile)) + g_real->szOsFile;
    g_wrapper.xOpen = Open;
    // The 1 makes this VFS the default for later opens.
    return sqlite3_vfs_register(&g_wrapper, 1) == SQLITE_OK;
}

void FillTheDisk() {
    g_full = true;
}

} // namespace scriptedrun
