/*
 * Tests TSimpleHttp against a LocalHttpServer on the loopback address, and tests the free function
 * UrlEncode on a table of cases. A request is set up with SetRequest, given parameters with
 * AddParameter and started with Start. It then runs apart from the test thread, so each test polls
 * GetStatus until the status leaves Running. The results are checked in three places: on the
 * server side (method, target, body and headers of each recorded request), in the output file in
 * the fixture's user folder, and in the log that the fixture opens.
 */
#include "engine/app/simplehttp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/http/httprequest.h"
#include "tests/engine/app/userfolderfixture.h"
#include "tests/support/localhttpserver.h"

using namespace KS50;
using testsupport::CannedAnswer;
using testsupport::LocalHttpServer;

namespace {

// Waits for the request to end; Running again when it has not after ten seconds.
int32_t WaitForStatus(const TSimpleHttp& http) {
    // Polls every 5 ms for at most 2000 rounds, 2000 × 5 ms = 10 s, and stops as soon as the
    // status is no longer Running.
    for (int i = 0; i < 2000 && http.GetStatus() == THttpStatus::Running; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The status is read again after the loop, so a request still running at the ceiling gives
    // Running, and the caller's check shows that value.
    return http.GetStatus();
}

// Each test constructs its own server, so Requests() holds only the requests made by that test.
class SimpleHttp : public UserFolderFixture {
protected:
    LocalHttpServer server;
};

} // namespace

TEST(UrlEncode, EncodesWhatAQueryMayNotCarryRaw) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Only letters, digits and the characters -_.~!*() and ' pass through unchanged. Every other
    // byte becomes %XX with upper-case hex, and this includes each byte of a UTF-8 sequence.
    // Encoding is not idempotent: "%20" becomes "%2520", so callers must pass raw text.
    const Case cases[] = {
        {"", ""},
        {"plain-text_1.2~", "plain-text_1.2~"},
        {"a b", "a%20b"},
        {"line\r\nnext", "line%0D%0Anext"},
        {"tab\there", "tab%09here"},
        {"a&b=c", "a%26b%3Dc"},
        {"100%", "100%25"},
        {"already%20encoded", "already%2520encoded"},
        {"\"#$+,/:;<>?@[\\]^`{|}", "%22%23%24%2B%2C%2F%3A%3B%3C%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D"},
        {"!*()'", "!*()'"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"del\x7F", "del%7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // CStr() gives a C string, so EXPECT_STREQ compares the text and not the pointers.
        EXPECT_STREQ(UrlEncode(c.text).CStr(), c.encoded);
    }
}

TEST(SimpleHttpStatus, IsFailedBeforeAnyStart) {
    TSimpleHttp http;
    EXPECT_EQ(http.GetStatus(), THttpStatus::Failed);
    // Port 1 is never contacted, because Start is not called. SetRequest alone does not move the
    // status off Failed.
    http.SetRequest("http://127.0.0.1:1/", false, "");
    EXPECT_EQ(http.GetStatus(), THttpStatus::Failed);
}

TEST_F(SimpleHttp, PostCarriesEncodedParametersInOrder) {
    TSimpleHttp http;
    // An empty output name means the answer is written to no file.
    http.SetRequest(server.Url("/servlet/exitStats").c_str(), true, "");
    http.AddParameter("game", "a b&c");
    http.AddParameter("n", "2");
    http.Start(THttpFlags::NoCacheWrite);
    EXPECT_EQ(WaitForStatus(http), THttpStatus::Finished);
    ASSERT_EQ(server.Requests().size(), 1u);
    const testsupport::SeenRequest seen = server.Requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/servlet/exitStats");
    // The parameters are joined as name=value pairs with "&", in the order they were added. Only
    // the values are shown encoded: "a b&c" becomes "a%20b%26c".
    EXPECT_EQ(seen.body, "game=a%20b%26c&n=2");
    EXPECT_EQ(seen.Header("pragma"), "no-cache");
}

// A GET puts "?" before its first parameter even after an existing query.
TEST_F(SimpleHttp, GetAppendsParametersToTheAddress) {
    TSimpleHttp http;
    http.SetRequest(server.Url("/p?x=1").c_str(), false, "");
    http.AddParameter("a", "b c");
    http.AddParameter("d", "e");
    http.Start(0);
    EXPECT_EQ(WaitForStatus(http), THttpStatus::Finished);
    ASSERT_EQ(server.Requests().size(), 1u);
    // The existing query "x=1" is kept as it is, and the parameters follow a second "?". A GET
    // carries no body.
    EXPECT_EQ(server.Requests()[0].target, "/p?x=1?a=b%20c&d=e");
    EXPECT_EQ(server.Requests()[0].body, "");
}

// The output file is replaced only by a whole answer with a 2xx status.
TEST_F(SimpleHttp, OnlyAWholeSuccessfulAnswerReplacesTheOutputFile) {
    struct Case {
        CannedAnswer answer;
        int32_t status;
        const char* kept;
    };
    // The two error statuses fail, and so does a 200 answer cut short. In each of these cases
    // "old" stays in the file. A 204 answer with no body finishes and leaves an empty file.
    const Case cases[] = {
        {{500, "error page"}, THttpStatus::Failed, "old"},
        {{404, "not here"}, THttpStatus::Failed, "old"},
        {{200, "a long new body", CannedAnswer::Kind::CutShort}, THttpStatus::Failed, "old"},
        {{200, "new"}, THttpStatus::Finished, "new"},
        {{204, ""}, THttpStatus::Finished, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.body + " " + std::to_string(c.answer.status));
        // The file is rewritten on each round, so every case starts from "old".
        user.Write("answer.xml", "old");
        server.SetAnswer(c.answer);
        TSimpleHttp http;
        http.SetRequest(server.Url("/a").c_str(), false, "user:answer.xml");
        http.Start(THttpFlags::NoCacheWrite);
        EXPECT_EQ(WaitForStatus(http), c.status);
        EXPECT_EQ(user.Read("answer.xml"), c.kept);
        // In no case is a partial ".part" file left behind.
        EXPECT_FALSE(UserFileExists("answer.xml.part"));
    }
    // Only the 500 case is looked for in the log, by its status and its address.
    EXPECT_NE(Log().find("HTTP status 500 from " + server.Url("/a")), std::string::npos);
}

TEST_F(SimpleHttp, AnUnwritableOutputFileIsStatusThree) {
    // "folder" is a plain file, so the output path under it cannot be created.
    user.Write("folder/inside", "a file where the output's folder would be");
    TSimpleHttp http;
    http.SetRequest(server.Url("/a").c_str(), false, "user:folder/inside/answer.xml");
    http.Start(0);
    EXPECT_EQ(WaitForStatus(http), THttpStatus::OutputFailed);
    // The server sees no request, so the output is found unusable before any connection is made.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SimpleHttp, AnUnreachableHostIsStatusTwoWithOneLine) {
    uint16_t port;
    {
        // The server is created and destroyed at once, which leaves a port that nothing listens on
        // any more.
        LocalHttpServer gone;
        port = gone.Port();
    }
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
    // Both methods end as Failed, and each logs its own connection error line, checked below.
    for (const bool post : {false, true}) {
        TSimpleHttp http;
        http.SetRequest(address.c_str(), post, "");
        http.Start(0);
        EXPECT_EQ(WaitForStatus(http), THttpStatus::Failed);
    }
    const std::string log = Log();
    EXPECT_NE(log.find("Error creating connection (InternetOpenUrl) 7: "), std::string::npos);
    EXPECT_NE(log.find("Error creating connection (POST) 7: "), std::string::npos);
}

// Destroying or restarting abandons the running request without waiting for
// the server, however long it would keep silent.
TEST_F(SimpleHttp, AbandoningARunningRequestReturnsPromptly) {
    // A Silent answer never replies, so the request would stay Running until its time-out.
    server.SetAnswer({200, "", CannedAnswer::Kind::Silent});
    const auto start = std::chrono::steady_clock::now();
    {
        TSimpleHttp http;
        http.SetRequest(server.Url("/slow").c_str(), false, "user:answer.xml");
        http.Start(0);
        // The test waits until the server has seen the request, so the abandon below hits a
        // request that is really in flight.
        while (server.Requests().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(http.GetStatus(), THttpStatus::Running);
        http.Start(0); // abandons the first, starts a second
        while (server.Requests().size() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Both abandons together stay under 3 s, well short of one time-out, so neither of them waited
    // for the server.
    EXPECT_LT(seconds, 3.0); // the total time-out is 15 s
    // An abandoned request leaves neither the output file nor a partial file.
    EXPECT_FALSE(UserFileExists("answer.xml"));
    EXPECT_FALSE(UserFileExists("answer.xml.part"));
}
