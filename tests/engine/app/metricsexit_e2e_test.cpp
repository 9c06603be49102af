// The exit's metrics requests end to end: the probe program quits at once with
// "postmetrics" set and its metrics service on a server of the test's own.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/childprocess.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/tempfolder.h"

using testsupport::CannedAnswer;

namespace {

class MetricsAtExit : public testing::Test {
protected:
    // Runs the probe to its end; the seconds it took.
    double RunProbe() {
        const auto start = std::chrono::steady_clock::now();
        testsupport::ChildProcess probe(
            QX_RUN_PROBE,
            {"metrics", "options=postmetrics=1&site=127.0.0.1:" + std::to_string(server.Port())},
            {"XDG_DATA_HOME=" + data.Path(), "XDG_RUNTIME_DIR=" + data.Path()});
        while (!probe.ReadLine(20000).empty()) {
        }
        probe.Wait(20000);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The probe names no publisher, so its folder sits under the default one.
    std::string UserFile(const std::string& name) const { return "Quillon/runprobe/" + name; }

    testsupport::LocalHttpServer server;
    testsupport::TempFolder data;
};

} // namespace

// Init fails, yet the shutdown still fetches the post settings and posts.
TEST_F(MetricsAtExit, ThePostSettingsAreFetchedAndTheMetricsPosted) {
    data.Write(UserFile("metrics.txt"), "SessionData,14.12.2026,15:30:05,61\r\n");
    server.SetAnswer({200, "<postsettings/>"});
    RunProbe();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/servlet/postSettings?game=runprobe");
    EXPECT_EQ(requests[1].target, "/servlet/exitStats");
    EXPECT_NE(
        requests[1].body.find("&game_data=SessionData%2C14.12.2026%2C15%3A30%3A05%2C61%0D%0A"),
        std::string::npos)
        << requests[1].body;
    EXPECT_EQ(data.Read(UserFile("postsettings.xml")), "<postsettings/>");
    EXPECT_EQ(data.Read(UserFile("metrics.txt")), "") << "all of it was posted";
    EXPECT_NE(data.Read(UserFile("logfile.txt")).find("PostMetrics{ game = "), std::string::npos);
}

TEST_F(MetricsAtExit, ASilentServiceDelaysTheExitOnlyByTheTimeouts) {
    data.Write(UserFile("metrics.txt"), "x\r\n");
    server.SetAnswer({200, "", CannedAnswer::Kind::Silent});
    const double seconds = RunProbe();
    EXPECT_EQ(server.Requests().size(), 2u); // each request gave up after 0.5 s
    EXPECT_LT(seconds, 10.0);
    EXPECT_EQ(data.Read(UserFile("metrics.txt")), "x\r\n");
}
