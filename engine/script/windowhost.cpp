/*
 * Holds the single TWindowHost the platform facade installs, created on first use, and routes
 * task-list and link requests through it, tolerating empty callbacks.
 */
#include "windowhost.h"

#include "engine/base/format.h"
#include "engine/base/log.h"

namespace KS50 {

namespace {
TWindowHost& Host() {
    static TWindowHost host;
    return host;
}

// Only web addresses leave the program, whatever a script or file names.
bool IsWebLink(const KString& address) {
    const KStringFlags flags(KStringFlags::IgnoreCase, KStringFlags::Anchored);
    return address.Find("http://", flags, 0) == 0 || address.Find("https://", flags, 0) == 0;
}
} // namespace

void SetWindowHost(TWindowHost host) {
    Host() = std::move(host);
}

const TWindowHost& GetWindowHost() {
    return Host();
}

TTaskList* PlatformTasks() {
    return Host().tasks ? Host().tasks() : nullptr;
}

void OpenWebLink(const KString& address) {
    if (address.IsEmpty()) return;
    if (!IsWebLink(address)) {
        WriteLog(Format("Refused to open %s: only web addresses are opened", address));
        return;
    }
    // An empty openUrl drops the address silently.
    if (Host().openUrl) Host().openUrl(address);
}

} // namespace KS50
