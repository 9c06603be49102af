#include "windowhost.h"

namespace KS50 {

namespace {
TWindowHost& Host() {
    static TWindowHost host;
    return host;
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

} // namespace KS50
