#pragma once
// What the window system needs of the platform facade, which sits above it:
// the facade fills it in when it starts and empties it when it goes. Tests
// fill it with their own task list and opener.

#include <cstdint>
#include <functional>

#include "engine/base/kstring.h"

namespace KS50 {

class TStringTable;
class TTaskList;

struct TWindowHost {
    // The platform's task list; empty or null when there is no platform.
    std::function<TTaskList*()> tasks;
    // Ends the message loop with the exit code.
    std::function<void(int32_t)> quit;
    // Opens a web address with the system's opener.
    std::function<void(const KString&)> openUrl;
    // "Enter", "F1" ... for named keys, else the character.
    std::function<KString(int32_t)> keyName;
    // The platform's random generator: uniform in low..high, and in 0..1
    // with 1 excluded.
    std::function<int32_t(int32_t, int32_t)> randRange;
    std::function<float()> randFloat;
    // Copies the text to the system clipboard; true on success.
    std::function<bool(const KString&)> toClipboard;
    // The system clipboard's text; empty when it holds none.
    std::function<KString()> clipboardText;
    // The platform's string table, or null.
    std::function<TStringTable*()> stringTable;
    // The screen mode's width and height.
    std::function<void(int32_t& width, int32_t& height)> screenSize;
};

void SetWindowHost(TWindowHost host);
const TWindowHost& GetWindowHost();
// The platform's task list, or null.
TTaskList* PlatformTasks();
// Hands an http or https address to the host's opener; anything else is
// refused with a log line, and an empty address does nothing.
void OpenWebLink(const KString& address);

} // namespace KS50
