#pragma once
// One running copy per installation: an exclusive lock on a file, which the
// system drops when the holder dies, and a local socket on which the holder
// hears later copies ask it to come to the front.

#include <functional>
#include <memory>
#include <string>

namespace platform {

class SingleInstance;

// What an attempt to take the lock found.
struct InstanceClaim {
    std::unique_ptr<SingleInstance> instance; // set when this copy holds the lock
    bool heldByAnother = false;               // another live process holds it
    // Why the lock could not be made at all, or (with an instance) why later
    // copies cannot be heard; the system's own words.
    std::string error;
};

class SingleInstance {
public:
    // Takes the lock on `lockPath` and listens on the abstract local socket
    // `socketName`; `onRaise` runs on a listener thread for every later copy
    // that knocks. Only a lock held by a live process counts as another copy.
    static InstanceClaim Acquire(const std::string& lockPath, const std::string& socketName,
                                 std::function<void()> onRaise);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Asks the holder of `lockPath` listening on `socketName` to come to the
    // front, trying for up to `patienceMs` while the holder may still be
    // starting; false when nobody answered.
    static bool KnockOnFirst(const std::string& lockPath, const std::string& socketName,
                             int patienceMs);
    // The per-user folder for such locks ($XDG_RUNTIME_DIR); empty when unset.
    static std::string RuntimeFolder();

private:
    SingleInstance() = default;
    void Listen();
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
