// The game run by a portal host: the test starts it with one end of a socket
// pair and plays the host on the other.

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tests/support/childprocess.h"
#include "tests/support/tempfolder.h"

namespace {

// The descriptor the game inherits, named in hexadecimal on its command line.
constexpr int kGameEnd = 20;

class Host {
public:
    explicit Host(int descriptor) : m_descriptor(descriptor) {}
    ~Host() { Close(); }

    // The next text the game sends, put together from its frames; empty when
    // none comes within the time.
    std::string NextText(int timeoutMs) {
        std::string text;
        for (;;) {
            while (m_pending.size() >= 12) {
                const std::string piece = m_pending.substr(4, 8);
                m_pending.erase(0, 12);
                const size_t zero = piece.find('\0');
                text += piece.substr(0, zero);
                if (zero != std::string::npos) return text;
            }
            pollfd wait{m_descriptor, POLLIN, 0};
            char buffer[512];
            if (poll(&wait, 1, timeoutMs) <= 0) return "";
            const ssize_t got = recv(m_descriptor, buffer, sizeof buffer, 0);
            if (got <= 0) return "";
            m_pending.append(buffer, size_t(got));
        }
    }
    void Send(uint8_t number) {
        const char frame[12] = {0, 0, 0, 0, static_cast<char>(number)};
        EXPECT_EQ(send(m_descriptor, frame, sizeof frame, 0), 12);
    }
    void Close() {
        if (m_descriptor >= 0) close(m_descriptor);
        m_descriptor = -1;
    }

private:
    int m_descriptor;
    std::string m_pending;
};

} // namespace

TEST(HostedRun, StartUpFramesGoBothWaysAndTheHostGoingAwayEndsTheGameWithZero) {
    const testsupport::TempFolder folder;
    folder.Write("script.txt", "state loadbroadcast 1\nstate sessionready 1\nwait jumptomenu\n"
                               "state gamemode classic\n");
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    ASSERT_EQ(dup2(ends[1], kGameEnd), kGameEnd); // without close-on-exec: the game inherits it
    close(ends[1]);
    testsupport::ChildProcess game(
        QX_SCRIPTED_RUN, {folder / "script.txt", "-wnd=14", "-tessar"},
        {"XDG_DATA_HOME=" + (folder / "data"), "XDG_RUNTIME_DIR=" + folder.Path()});
    close(kGameEnd);
    Host host(ends[0]);

    EXPECT_EQ(host.NextText(20000),
              "LoadBroadcast(\"<data><percentcomplete>100</percentcomplete></data>\")");
    EXPECT_EQ(host.NextText(20000), "SessionReady(\"<data></data>\")");
    host.Send(7); // the game starts
    host.Send(1); // and is asked back to the menu, which the script waits for
    EXPECT_EQ(host.NextText(20000), "GameReady(\"<data><mode>classic</mode></data>\")");
    host.Close();
    while (!game.ReadLine(20000).empty()) {
    }
    EXPECT_EQ(game.Wait(30000), 0);
}
