#pragma once
// Where the time before the first picture goes: one log line per start-up
// stage with the time since the process began.

namespace KS50 {

// Writes "Start-up: <stage> after <n> ms".
void LogStartupStage(const char* stage);

} // namespace KS50
