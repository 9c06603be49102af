#pragma once
// The engine's one log file, "logfile.txt" in the user's data folder (a second
// copy of the game on the same folder writes "logfile-2.txt"). Every line is
// written by opening, writing and closing the file, so the log is complete
// even when the process dies.

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

// A text that begins with "__MEMORYMAX__=" records the memory limit and leaves
// the log alone; null turns the log off; any other text names the log folder,
// which is created (one level) when missing, and deletes the previous log there;
// the platform layer's failure lines go to the log from then on.
void OpenLog(const char* folderOrNotice);
// Appends "<ctime text>: <message>\n" from any thread. Past 102400 bytes the
// writing wraps to byte 51200 behind a banner; when the file cannot be opened
// the line goes to standard error, after one line saying why. Lines written
// before the first open are held (a few dozen at most) and written when it opens.
void WriteLog(const KString& message);
// WriteLog, the first time only since the log was opened: for a fault that
// every load of one file meets again, when several loads try it.
void WriteLogOnce(const KString& message);
// One line on standard error, for failures where no log can be written.
void ReportWithoutLog(const KString& message);
// The text of a DirectX result code; valid on the calling thread until its next call.
const char* DXErrorText(int32_t result);
// Counters for the statistics overlay, in bytes.
int32_t GetMemoryInUse();
int32_t GetMemoryPeak();

} // namespace KS50
