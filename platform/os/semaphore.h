#pragma once
// An unnamed counting semaphore of this process, starting at 0.

#include <memory>

namespace platform {

class Semaphore {
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Adds one to the count; false when the count cannot grow.
    bool Post();
    // Waits until the count is above 0 and takes one. 0, or the system error
    // number when the wait failed.
    int Wait();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
