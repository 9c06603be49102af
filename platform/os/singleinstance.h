#pragma once
// One running copy per installation: an exclusive lock on a file, which the
// system drops when the holder dies, and a local socket on which the holder
// hears later copies ask it to come to the front.

#include <functional>
#include <memory>
#include <string>

namespace platform {

class SingleInstance {
public:
    // Takes the lock on `lockPath` and listens on the abstract local socket
    // `socketName`; `onRaise` runs on a listener thread for every later copy
    // that knocks. Null when another live process holds the lock.
    static std::unique_ptr<SingleInstance> Acquire(const std::string& lockPath,
                                                   const std::string& socketName,
                                                   std::function<void()> onRaise);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Asks the holder of `lockPath` listening on `socketName` to come to the
    // front; false when nobody listens.
    static bool KnockOnFirst(const std::string& lockPath, const std::string& socketName);
    // The per-user folder for such locks ($XDG_RUNTIME_DIR); empty when unset.
    static std::string RuntimeFolder();

private:
    SingleInstance() = default;
    void Listen();
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
