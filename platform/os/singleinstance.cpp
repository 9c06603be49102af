/*
 * Keeps one copy running: Acquire takes a file lock and, while holding it, listens on an abstract
 * Unix socket from its own thread, while KnockOnFirst in a later copy only connects to that
 * socket. Each accepted connection runs onRaise, and nothing is read or written on it. Both sides
 * derive the address from the lock path and socket name, so both must pass the same pair.
 */
#include "singleinstance.h"

#include "platform/os/filelock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// An address in the abstract namespace, which leaves no file behind. The user
// id and the lock's place keep apart copies that lock in different places.
socklen_t AbstractAddress(const std::string& lockPath, const std::string& socketName,
                          sockaddr_un& address) {
    // Example: "app", uid 1000 and lock-path hash h give "app.1000.h"; longer names are cut to fit
    // sun_path.
    const std::string name = socketName + "." + std::to_string(getuid()) + "." +
                             std::to_string(std::hash<std::string>()(lockPath));
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    // sun_path[0] stays zero from the memset, which makes the name abstract; the length stops at
    // the name's last byte, since any byte counted after it would become part of the name.
    std::memcpy(address.sun_path + 1, name.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

struct SingleInstance::State {
    std::unique_ptr<FileLock> lock;
    FileDescriptor listener;
    int wake[2] = {-1, -1}; // closing the write end stops the listener
    std::function<void()> onRaise;
    // Joinable only when socket, bind, listen and pipe2 all succeeded.
    std::thread thread;

    State(std::unique_ptr<FileLock> held, int listenFd)
        : lock(std::move(held)), listener(listenFd) {}
};

InstanceClaim SingleInstance::Acquire(const std::string& lockPath, const std::string& socketName,
                                      std::function<void()> onRaise) {
    InstanceClaim claim;
    LockClaim lock = FileLock::Acquire(lockPath);
    claim.heldByAnother = lock.heldByAnother;
    claim.error = lock.error;
    if (!lock.lock) return claim;
    const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    claim.instance.reset(new SingleInstance);
    claim.instance->m_state = std::make_unique<State>(std::move(lock.lock), listenFd);
    State& state = *claim.instance->m_state;
    state.onRaise = std::move(onRaise);
    sockaddr_un address;
    const socklen_t length = AbstractAddress(lockPath, socketName, address);
    // The errno of the first failing step goes into the message; the instance is still returned,
    // holding the lock but deaf to later copies.
    if (listenFd >= 0 && bind(listenFd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        listen(listenFd, 4) == 0 && pipe2(state.wake, O_CLOEXEC) == 0)
        state.thread = std::thread([raw = claim.instance.get()] { raw->Listen(); });
    else
        claim.error = std::string("cannot listen for later copies: ") + std::strerror(errno);
    return claim;
}

void SingleInstance::Listen() {
    pollfd fds[2] = {{m_state->listener.Get(), POLLIN, 0}, {m_state->wake[0], POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // When the destructor closes the write end, the read end reports hang-up, which ends the
        // thread.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        FileDescriptor peer(accept4(m_state->listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (peer.Get() >= 0 && m_state->onRaise) m_state->onRaise();
    }
}

SingleInstance::~SingleInstance() {
    // The thread is joined before m_state is freed, as it reaches that state through a raw
    // pointer.
    if (m_state->thread.joinable()) {
        close(m_state->wake[1]);
        m_state->thread.join();
        close(m_state->wake[0]);
    }
}

std::string SingleInstance::RuntimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute path counts; an unset, empty or relative value gives an empty string.
    return folder && folder[0] == '/' ? std::string(folder) : std::string();
}

bool SingleInstance::KnockOnFirst(const std::string& lockPath, const std::string& socketName,
                                  int patienceMs) {
    sockaddr_un address;
    const socklen_t length = AbstractAddress(lockPath, socketName, address);
    // The holder takes the lock a moment before it listens.
    constexpr int kRetryMs = 20;
    // Example: with patienceMs 100 it connects at waited 0, 20 ... 100, so six tries and five
    // sleeps; zero or less tries once.
    for (int waited = 0;; waited += kRetryMs) {
        FileDescriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (fd.Get() < 0) return false;
        // The socket closes at once; the holder's accept alone turns the connection into one
        // onRaise.
        if (connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), length) == 0) return true;
        if (waited >= patienceMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}

} // namespace platform
