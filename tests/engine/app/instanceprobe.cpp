// A small program that holds the platform data of one running copy, for the
// single-instance tests: instanceprobe <log folder> [switches...]. It prints
// "running" once it owns the instance and stays for a minute or until killed.

#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/app/platformdata.h"
#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/base/thread.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    KS50::NumberThread();
    KS50::RecordStartupPaths();
    KS50::SetSetting("gamename", "probe");
    KS50::OpenLog(argv[1]);
    std::string commandLine;
    for (int i = 2; i < argc; ++i)
        commandLine += std::string(argv[i]) + " ";
    const bool multiple = commandLine.find("--multiple") != std::string::npos;
    KS50::TPlatformData data(commandLine.c_str(), 0, multiple);
    std::printf("running\n");
    std::fflush(stdout);
    for (int i = 0; i < 600; ++i)
        usleep(100000);
    return 0;
}
