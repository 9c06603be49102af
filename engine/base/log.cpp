#include "engine/base/log.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/format.h"
#include "platform/os/errortext.h"
#include "platform/os/failurereport.h"
#include "platform/os/filelock.h"
#include "platform/os/filestream.h"
#include "platform/os/folders.h"
#include "platform/os/timer.h"

namespace KS50 {

namespace {
constexpr uint32_t kWrapLimit = 102400;
constexpr uint32_t kWrapTarget = 51200;
constexpr char kWrapBanner[] =
    "\n\n\n\n ****************** LOG WRAP AROUND ******************\n\n\n\n";
constexpr char kMemoryNotice[] = "__MEMORYMAX__";
// Start-up writes a few lines before it knows the log folder; a run that never
// opens a log (a hosted one) keeps no more than this.
constexpr size_t kMaxEarlyLines = 64;
constexpr char kLogFile[] = "logfile.txt";
// Copies of the game that share a folder keep logs of their own: the first
// "logfile.txt", the next "logfile-2.txt", and so on up to this many.
constexpr int kMaxLogFiles = 9;
// Beside each log: held by the copy that writes it.
constexpr char kLockSuffix[] = ".lock";

// Process-wide log state. The lock covers each whole open-write-close, so lines
// from different threads neither interleave nor land on the same offset.
struct TLogState {
    std::mutex lock;
    KString path;
    uint32_t writeOffset = 0;
    int32_t memoryLimit = 0; // recorded only; nothing reads it back
    bool everOpened = false;
    std::vector<KString> earlyLines;               // written before the first open
    bool failureReported = false;                  // since the last open
    std::unique_ptr<platform::FileLock> fileClaim; // the log file is this process's
    std::set<std::string> onceLines;               // WriteLogOnce's, since the last open
};

TLogState& Log() {
    static TLogState state;
    return state;
}

// The number after the notice and its "="; 0 when the text stops short.
int32_t ParseMemoryLimit(const char* notice) {
    const size_t prefix = sizeof kMemoryNotice; // the notice and one more character
    if (strlen(notice) < prefix) return 0;
    return static_cast<int32_t>(std::strtol(notice + prefix, nullptr, 10));
}

KString LogLine(const KString& message) {
    std::string time = platform::GetLocalTimeText();
    if (!time.empty()) time.pop_back(); // ctime's newline
    return Format("%s: ", time.c_str()) + message + KString("\n");
}

std::FILE* OpenLogFile(const KString& path) {
    std::FILE* file = platform::OpenFileStream(path.CStr(), "rb+");
    return file ? file : platform::OpenFileStream(path.CStr(), "wb");
}

// Caller holds the lock. With no log to write to, standard error is told
// why (once per open) and gets the line instead.
void WriteToStandardError(TLogState& log, const KString& line, int errorNumber) {
    if (!log.failureReported)
        ReportWithoutLog(Format("cannot write the log %s: %s", log.path,
                                platform::ErrorText(errorNumber).c_str()));
    log.failureReported = true;
    std::fputs(line.CStr(), stderr);
}

// Caller holds the lock. A full disk lets the file open and fails the write
// only when it is flushed or closed.
void WriteLine(TLogState& log, const KString& line) {
    std::FILE* file = OpenLogFile(log.path);
    if (!file) return WriteToStandardError(log, line, errno);
    if (log.writeOffset <= kWrapLimit) {
        std::fseek(file, static_cast<long>(log.writeOffset), SEEK_SET);
    } else {
        std::fseek(file, kWrapTarget, SEEK_SET);
        log.writeOffset = kWrapTarget;
        std::fputs(kWrapBanner, file);
    }
    const bool written = std::fputs(line.CStr(), file) >= 0 && std::fflush(file) == 0;
    int error = errno;
    if (written) log.writeOffset = static_cast<uint32_t>(std::ftell(file));
    const bool closed = std::fclose(file) == 0;
    if (written && !closed) error = errno;
    if (!written || !closed) WriteToStandardError(log, line, error);
}

void WriteFailureLine(const char* line) {
    WriteLog(KString(line));
}

std::string LogFileName(const char* folder, int number) {
    const std::string name = number == 1 ? kLogFile : "logfile-" + std::to_string(number) + ".txt";
    return folder[0] ? std::string(folder) + "/" + name : name;
}

// Caller holds the lock. The folder's first log that no other copy of the game
// writes; without locks (a folder that takes none) the first one, unguarded.
KString ClaimLogFile(TLogState& log, const char* folder) {
    log.fileClaim.reset();
    for (int number = 1; number <= kMaxLogFiles; ++number) {
        const std::string path = LogFileName(folder, number);
        platform::LockClaim claim = platform::FileLock::Acquire(path + kLockSuffix);
        if (claim.heldByAnother) continue;
        log.fileClaim = std::move(claim.lock);
        return KString(path.c_str());
    }
    return KString(LogFileName(folder, 1).c_str());
}
} // namespace

void OpenLog(const char* folderOrNotice) {
    TLogState& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    if (!folderOrNotice) {
        log.path = KString();
        log.fileClaim.reset();
        return;
    }
    if (!strncmp(folderOrNotice, kMemoryNotice, strlen(kMemoryNotice))) {
        log.memoryLimit = ParseMemoryLimit(folderOrNotice);
        return;
    }
    // An empty folder (no user folder found) keeps the log in the current folder.
    if (folderOrNotice[0]) platform::CreateFolder(folderOrNotice);
    log.path = ClaimLogFile(log, folderOrNotice);
    std::remove(log.path.CStr());
    log.writeOffset = 0;
    // The platform layer's failures belong in the same log.
    platform::SetFailureSink(WriteFailureLine);
    log.failureReported = false;
    log.onceLines.clear();
    log.everOpened = true;
    for (const KString& line : log.earlyLines)
        WriteLine(log, line);
    log.earlyLines.clear();
}

void WriteLog(const KString& message) {
    TLogState& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    if (!log.path.IsEmpty()) return WriteLine(log, LogLine(message));
    if (!log.everOpened && log.earlyLines.size() < kMaxEarlyLines)
        log.earlyLines.push_back(LogLine(message));
}

void WriteLogOnce(const KString& message) {
    {
        TLogState& log = Log();
        std::lock_guard<std::mutex> guard(log.lock);
        if (!log.onceLines.insert(message.CStr()).second) return;
    }
    WriteLog(message);
}

void ReportWithoutLog(const KString& message) {
    std::fprintf(stderr, "%s\n", message.CStr());
}

const char* DXErrorText(int32_t result) {
    // No DirectX error tables here: the code is the honest text.
    thread_local char text[32];
    std::snprintf(text, sizeof text, "DirectX error 0x%08" PRIX32, static_cast<uint32_t>(result));
    return text;
}

// Nothing counts engine memory; the overlay shows 0.
int32_t GetMemoryInUse() {
    return 0;
}
int32_t GetMemoryPeak() {
    return 0;
}

} // namespace KS50
