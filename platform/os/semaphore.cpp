#include "platform/os/semaphore.h"

#include <cerrno>
#include <semaphore.h>

namespace platform {

struct Semaphore::State {
    sem_t semaphore;
};

Semaphore::Semaphore() : m_state(std::make_unique<State>()) {
    sem_init(&m_state->semaphore, 0, 0);
}

Semaphore::~Semaphore() {
    sem_destroy(&m_state->semaphore);
}

bool Semaphore::Post() {
    return sem_post(&m_state->semaphore) == 0;
}

int Semaphore::Wait() {
    // A signal handler interrupting the wait is not a failure: wait again.
    while (sem_wait(&m_state->semaphore) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

} // namespace platform
