// The game's process entry.

#include <string>

#include "engine/app/loadsettings.h"
#include "engine/app/run.h"
#include "game/gameapp.h"

int main(int argc, char** argv) {
    std::string commandLine;
    // Joins the arguments after the program name with single spaces, so "game -w 1" gives "-w 1".
    for (int i = 1; i < argc; ++i)
        commandLine += std::string(i > 1 ? " " : "") + argv[i];
    KS50::LoadSettings();
    SetGameIdentity();
    return KS50::qxRun(commandLine.c_str(), 0, GameInit, GameEvent, GameRender, GameUpdate,
                       GameShutdown, false);
}
