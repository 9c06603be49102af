/*
 * Exercises platform::PerformHttpRequest against an in-process LocalHttpServer: each test sets a
 * canned answer, builds an HttpRequestSpec, runs it through Perform and checks both the HttpResult
 * and the requests the server recorded. Tests that wait for a time-out shrink the process-wide
 * time-outs with ShortTimeouts for their own scope only.
 */
#include "platform/http/httprequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/localhttpserver.h"

using platform::HttpOutcome;
using platform::HttpRequestSpec;
using platform::HttpResult;
using testsupport::CannedAnswer;
using testsupport::LocalHttpServer;

namespace {

// Passed as the abandon flag wherever a test never stops the request.
const std::atomic<bool> kNeverAbandoned{false};

struct Received {
    HttpResult result;
    std::string body;
};

// Runs the request on the calling thread with a sink that appends every chunk and always accepts,
// so received.body holds the bytes in the order they were handed over.
Received Perform(const HttpRequestSpec& spec, const std::atomic<bool>& abandon = kNeverAbandoned) {
    Received received;
    received.result = platform::PerformHttpRequest(
        spec,
        [&received](const char* data, size_t size) {
            received.body.append(data, size);
            return true;
        },
        abandon);
    return received;
}

// Short time-outs for the tests that wait for them; the defaults come back after.
class ShortTimeouts {
public:
    // The current time-outs are saved before the short ones go in, and the destructor restores
    // them even when an assertion ends the test early.
    ShortTimeouts() : m_saved(platform::GetHttpTimeouts()) {
        platform::SetHttpTimeouts({300, 500});
    }
    ~ShortTimeouts() { platform::SetHttpTimeouts(m_saved); }

private:
    platform::HttpTimeouts m_saved;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(HttpRequest, GetNamesTheAgentAndAsksForAFreshAnswerWhenTold) {
    LocalHttpServer server;
    server.SetAnswer({200, "<settings/>"});
    for (const bool noCache : {false, true}) {
        SCOPED_TRACE(noCache);
        HttpRequestSpec spec;
        spec.url = server.Url("/servlet/postSettings?game=x");
        spec.noCache = noCache;
        const Received received = Perform(spec);
        EXPECT_EQ(received.result.outcome, HttpOutcome::Complete);
        EXPECT_EQ(received.result.statusCode, 200);
        EXPECT_EQ(received.body, "<settings/>");
        const testsupport::SeenRequest seen = server.Requests().back();
        EXPECT_EQ(seen.method, "GET");
        EXPECT_EQ(seen.target, "/servlet/postSettings?game=x");
        EXPECT_EQ(seen.Header("user-agent"), "qxlib");
        EXPECT_EQ(seen.Header("pragma"), noCache ? "no-cache" : "");
        EXPECT_EQ(seen.Header("cache-control"), noCache ? "no-cache" : "");
    }
}

TEST(HttpRequest, PostSendsTheFormBodyAtOnce) {
    LocalHttpServer server;
    HttpRequestSpec spec;
    spec.url = server.Url("/servlet/exitStats");
    spec.post = true;
    spec.body = std::string(5000, 'x') + "&b=%20"; // long enough that a client might wait for 100
    const Received received = Perform(spec);
    EXPECT_EQ(received.result.outcome, HttpOutcome::Complete);
    ASSERT_EQ(server.Requests().size(), 1u);
    const testsupport::SeenRequest seen = server.Requests()[0];
    EXPECT_EQ(seen.method, "POST");
    // The body arrives byte for byte, with "%20" neither decoded nor encoded again.
    EXPECT_EQ(seen.body, spec.body);
    EXPECT_EQ(seen.Header("content-type"), "application/x-www-form-urlencoded");
    // An empty Expect header shows the body was not held back waiting for a 100 Continue.
    EXPECT_EQ(seen.Header("expect"), "");
}

// The status code is the caller's to judge; a cut-off body is a failure.
TEST(HttpRequest, ReportsStatusCodesAndBrokenBodies) {
    LocalHttpServer server;
    HttpRequestSpec spec;
    spec.url = server.Url("/x");

    // A 500 is still Complete, with the code passed through in statusCode.
    server.SetAnswer({500, "oops"});
    Received received = Perform(spec);
    EXPECT_EQ(received.result.outcome, HttpOutcome::Complete);
    EXPECT_EQ(received.result.statusCode, 500);

    // CutShort stops before the promised 1000 bytes, which must surface as Failed with a non-zero
    // errorCode and a message.
    server.SetAnswer({200, std::string(1000, 'a'), CannedAnswer::Kind::CutShort});
    received = Perform(spec);
    EXPECT_EQ(received.result.outcome, HttpOutcome::Failed);
    EXPECT_NE(received.result.errorCode, 0);
    EXPECT_FALSE(received.result.errorText.empty());
}

TEST(HttpRequest, AClosedPortFailsWithTheLibrarysWords) {
    uint16_t port;
    {
        // Destroyed at the end of this block, leaving its port with nothing listening.
        LocalHttpServer gone;
        port = gone.Port();
    }
    HttpRequestSpec spec;
    spec.url = "http://127.0.0.1:" + std::to_string(port) + "/";
    const Received received = Perform(spec);
    EXPECT_EQ(received.result.outcome, HttpOutcome::Failed);
    // No answer arrived, so statusCode stays 0.
    EXPECT_EQ(received.result.statusCode, 0);
    EXPECT_FALSE(received.result.errorText.empty());
}

TEST(HttpRequest, ASilentServerIsLeftAfterTheTotalTimeout) {
    ShortTimeouts timeouts;
    LocalHttpServer server;
    server.SetAnswer({200, "", CannedAnswer::Kind::Silent});
    HttpRequestSpec spec;
    spec.url = server.Url("/slow");
    const auto start = std::chrono::steady_clock::now();
    const Received received = Perform(spec);
    EXPECT_EQ(received.result.outcome, HttpOutcome::Failed);
    // A single recorded request shows the client gave up rather than retrying.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_LT(SecondsSince(start), 3.0);
}

TEST(HttpRequest, AnAbandonedRequestEndsSoonAfterTheFlag) {
    LocalHttpServer server;
    server.SetAnswer({200, "", CannedAnswer::Kind::Silent});
    HttpRequestSpec spec;
    spec.url = server.Url("/slow");
    std::atomic<bool> abandon{false};
    // The flag is raised only once the server has seen the request, so the abandon lands
    // mid-transfer rather than before connecting.
    std::thread owner([&] {
        while (server.Requests().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        abandon = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const Received received = Perform(spec, abandon);
    owner.join();
    EXPECT_EQ(received.result.outcome, HttpOutcome::Abandoned);
    // Well inside the default total time-out of 15 s.
    EXPECT_LT(SecondsSince(start), 3.0);
}

TEST(HttpRequest, ASinkThatRefusesStopsTheTransfer) {
    LocalHttpServer server;
    server.SetAnswer({200, "body"});
    HttpRequestSpec spec;
    spec.url = server.Url("/x");
    const HttpResult result = platform::PerformHttpRequest(
        spec, [](const char*, size_t) { return false; }, kNeverAbandoned);
    EXPECT_EQ(result.outcome, HttpOutcome::SinkFailed);
}

TEST(HttpRequest, OnlyHttpAndHttpsAreSpoken) {
    HttpRequestSpec spec;
    spec.url = "file:///etc/hostname";
    const Received received = Perform(spec);
    EXPECT_EQ(received.result.outcome, HttpOutcome::Failed);
    // Nothing from the local file reached the sink.
    EXPECT_TRUE(received.body.empty());
}
