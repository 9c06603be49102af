// A test harness module: it hands the program a command line that asks for a
// host window, which ends the run at once with -1.

#include <string>

extern "C" int TestHook(const char** commandLine) {
    static std::string rewritten;
    rewritten = std::string(*commandLine) + " -wnd=0";
    *commandLine = rewritten.c_str();
    return 1;
}
