/*
 * Tests metrics posting against the test's own local HTTP server, with a user folder from
 * UserFolderFixture and a fixed calendar date. ShouldPostMetrics checks the master switch and the
 * stored post settings; with true it first fetches fresh post settings. PostMetrics then posts the
 * metrics file and cuts from it what the post carried. Requests accumulate on the server across
 * one test, so indices into Requests() count every earlier request.
 */
#include "engine/app/postmetrics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/base/settingsmap.h"
#include "platform/http/httprequest.h"
#include "platform/os/localtime.h"
#include "tests/engine/app/userfolderfixture.h"
#include "tests/support/localhttpserver.h"

using namespace KS50;
using testsupport::CannedAnswer;
using testsupport::LocalHttpServer;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Each %XX becomes one byte read as hex. A '%' without two characters after it is kept as it is,
// and '+' is not turned into a space.
std::string PercentDecode(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Splits at '&' and then at the first '='. Because the loop runs while start <= size, an empty
// body gives one empty field and a trailing '&' adds one more. A piece without '=' becomes both
// name and value, since npos + 1 wraps to 0.
Fields ParseForm(const std::string& body) {
    Fields fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        fields.emplace_back(pair.substr(0, equals), PercentDecode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

std::string PostSettings(const char* until) {
    return std::string("<postsettings><disablepostmetrics until=\"") + until +
           "\"/></postsettings>";
}

// The date the test's calendar reports. Until dates are compared with it, so 20261214 is today.
const platform::CalendarTime kToday{2026, 12, 14, 15, 30, 0};

class PostMetricsTest : public UserFolderFixture {
protected:
    // The portal name holds '&' and the game name a space, so both the form encoding and the query
    // encoding are exercised. The default answer is an empty settings document.
    void SetUp() override {
        UserFolderFixture::SetUp();
        SetSetting("postmetrics", "1");
        SetSetting("site", ("127.0.0.1:" + std::to_string(server.Port())).c_str());
        SetSetting("gamename", "Orvane Deluxe");
        SetSetting("qxgamehandle", "orvane");
        SetSetting("version", "1.0.0.0");
        SetSetting("portalname", "portal & co");
        SetSetting("computerid", "0123456789ABCDEF");
        server.SetAnswer({200, "<postsettings/>"});
    }

    // Posts at exit as the shutdown does.
    void Exit() {
        // true makes ShouldPostMetrics fetch the post settings first, and the post follows only
        // when the settings allow it.
        if (ShouldPostMetrics(true)) PostMetrics();
    }

    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const testsupport::SeenRequest& request : server.Requests())
            targets.push_back(request.method + " " + request.target);
        return targets;
    }

    platform::FakeCalendarTime today{kToday};
    LocalHttpServer server;
};

} // namespace

// The settings are fetched by the URL-encoded game name, but the post names the game by its
// handle. The comma and quotes inside the line survive the form encoding.
TEST_F(PostMetricsTest, PostsTheFieldsInOrderAfterFetchingThePostSettings) {
    user.Write("metrics.txt", "SessionData,14.12.2026,15:30:00,61,\"a, b\"\r\n");
    Exit();
    EXPECT_EQ(Targets(), (std::vector<std::string>{"GET /servlet/postSettings?game=Orvane%20Deluxe",
                                                   "POST /servlet/exitStats"}));
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(ParseForm(server.Requests()[1].body),
              (Fields{{"game", "orvane"},
                      {"game_version", "1.0.0.0"},
                      {"game_variant", "windows"},
                      {"portalname", "portal & co"},
                      {"guid", "0123456789ABCDEF"},
                      {"game_data", "SessionData,14.12.2026,15:30:00,61,\"a, b\"\r\n"}}));
    EXPECT_EQ(user.Read("postsettings.xml"), "<postsettings/>");
    // Sent lines are not sent again.
    EXPECT_EQ(user.Read("metrics.txt"), "");
    EXPECT_NE(Log().find("PostMetrics{ game = 'orvane', game_version = '1.0.0.0', game_variant = "
                         "'windows', portalname = 'portal & co', guid = '0123456789ABCDEF' }"),
              std::string::npos);
}

// guid is the fifth field.
TEST_F(PostMetricsTest, ThePostMetricsIdReplacesTheComputerId) {
    SetSetting("postmetricsid", "custom");
    user.Write("metrics.txt", "x\r\n");
    Exit();
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(ParseForm(server.Requests()[1].body)[4],
              (std::pair<std::string, std::string>{"guid", "custom"}));
}

// Both the empty value and 0 turn posting off, before any request is made or the file is touched.
TEST_F(PostMetricsTest, NothingIsRequestedWithoutTheMasterSwitch) {
    user.Write("metrics.txt", "x\r\n");
    for (const char* value : {"", "0"}) {
        SetSetting("postmetrics", value);
        EXPECT_FALSE(ShouldPostMetrics(false));
        Exit();
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(user.Read("metrics.txt"), "x\r\n");
}

TEST_F(PostMetricsTest, TheUntilDateDecides) {
    struct Case {
        const char* file;
        bool disabled;
    };
    // A missing, unparsable or unrelated file does not disable posting, and neither does a
    // commented-out element or until 0. A negative value, even -5x, disables it for good, and a
    // date disables it only while that date is after today. The root element's name does not
    // matter.
    const Case cases[] = {
        {nullptr, false},
        {"not xml at all <", false},
        {"<r/>", false},
        {"<r><disablepostmetrics/></r>", false},
        {"<r><other until=\"-1\"/></r>", false},
        {"<r><!--disablepostmetrics--><disablepostmetrics until=\"-1\"/></r>", false},
        {"<r><disablepostmetrics until=\"0\"/></r>", false},
        {"<r><disablepostmetrics until=\"-1\"/></r>", true},
        {"<r><disablepostmetrics until=\"-5x\"/></r>", true},
        {"<r><disablepostmetrics until=\"20261214\"/></r>", false}, // today: strict
        {"<r><disablepostmetrics until=\"20261215\"/></r>", true},
        {"<r><disablepostmetrics until=\"20261213\"/></r>", false},
        {"<any><disablepostmetrics until=\"99991231\"/></any>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        if (c.file)
            user.Write("postsettings.xml", c.file);
        else
            std::remove((user / "postsettings.xml").c_str());
        EXPECT_EQ(IsPostMetricsDisabled(), c.disabled);
        EXPECT_EQ(ShouldPostMetrics(false), !c.disabled);
    }
    // With false no fetch is made, whatever the file says.
    EXPECT_TRUE(server.Requests().empty());
}

// A stored pause stops even the settings fetch.
TEST_F(PostMetricsTest, APauseForGoodStopsEveryRequest) {
    user.Write("postsettings.xml", PostSettings("-1"));
    user.Write("metrics.txt", "x\r\n");
    Exit();
    EXPECT_TRUE(server.Requests().empty());
}

// The newly fetched date is saved and used in the same call, so only the GET goes out and the
// metrics stay.
TEST_F(PostMetricsTest, TheFetchedSettingsDecideAtOnce) {
    server.SetAnswer({200, PostSettings("20270101")});
    user.Write("metrics.txt", "x\r\n");
    Exit();
    EXPECT_EQ(Targets().size(), 1u);
    EXPECT_EQ(user.Read("postsettings.xml"), PostSettings("20270101"));
    EXPECT_EQ(user.Read("metrics.txt"), "x\r\n");
}

// An error page or a cut-off answer leaves the settings the service gave last.
TEST_F(PostMetricsTest, AFailedFetchKeepsTheOldPostSettings) {
    // The stored until date is today, which does not disable, so ShouldPostMetrics still says yes
    // after the failed fetch.
    for (const CannedAnswer& answer :
         {CannedAnswer{500, PostSettings("-1")},
          CannedAnswer{200, PostSettings("-1"), CannedAnswer::Kind::CutShort}}) {
        user.Write("postsettings.xml", PostSettings("20261214"));
        server.SetAnswer(answer);
        EXPECT_TRUE(ShouldPostMetrics(true));
        EXPECT_EQ(user.Read("postsettings.xml"), PostSettings("20261214"));
    }
}

// An empty or a missing metrics file still costs one settings fetch each time, but no post.
TEST_F(PostMetricsTest, AnEmptyMetricsFileFetchesButPostsNothing) {
    user.Write("metrics.txt", "");
    Exit();
    EXPECT_EQ(Targets(),
              (std::vector<std::string>{"GET /servlet/postSettings?game=Orvane%20Deluxe"}));
    std::remove((user / "metrics.txt").c_str());
    Exit();
    EXPECT_EQ(Targets().size(), 2u);
}

// Requests accumulate, so the second run's post is at index 3. A zero byte ends what is read even
// before the limit.
TEST_F(PostMetricsTest, OnlyTheFirst65536BytesArePostedUpToAZeroByte) {
    user.Write("metrics.txt", std::string(70000, 'm'));
    Exit();
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(ParseForm(server.Requests()[1].body)[5].second, std::string(65536, 'm'));

    user.Write("metrics.txt", std::string("before", 6) + std::string(1, '\0') + "after");
    Exit();
    ASSERT_EQ(server.Requests().size(), 4u);
    EXPECT_EQ(ParseForm(server.Requests()[3].body)[5].second, "before");
}

// The handlers only ever append: the lines one post could not carry, this
// run's last ones among them, go with the next, and lines written in between
// are kept.
TEST_F(PostMetricsTest, OnlyWhatThePostCarriedLeavesTheFile) {
    // Builds well over 65536 bytes of lines so that the cut falls inside one of them, and the last
    // two lines end up among those kept.
    std::string lines;
    for (int n = 0; lines.size() < 70000; ++n)
        lines += "LevelStatus,14.12.2026,15:30:00,61,\"line " + std::to_string(n) + "\"\r\n";
    lines += "SessionData,14.12.2026,15:30:05,61\r\nComputerSpecs,14.12.2026,15:30:05,61,4\r\n";
    user.Write("metrics.txt", lines);
    Exit();
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(ParseForm(server.Requests()[1].body)[5].second, lines.substr(0, 65536));
    EXPECT_EQ(user.Read("metrics.txt"), lines.substr(65536));

    const std::string next = "SessionData,15.12.2026,09:00:00,122\r\n";
    // The file is emptied once the leftover and the added line fit in one post.
    user.Write("metrics.txt", user.Read("metrics.txt") + next);
    Exit();
    ASSERT_EQ(server.Requests().size(), 4u);
    EXPECT_EQ(ParseForm(server.Requests()[3].body)[5].second, lines.substr(65536) + next);
    EXPECT_EQ(user.Read("metrics.txt"), "");
}

// The file would be sent again whole rather than lose its unsent lines.
TEST_F(PostMetricsTest, AFileThatCannotBeRewrittenIsKeptWhole) {
    // A directory named metrics.txt.part is enough to make the rewrite fail after a successful
    // post. The file then keeps every line and the failure is logged.
    std::filesystem::create_directory(user / "metrics.txt.part");
    user.Write("metrics.txt", "x\r\n");
    Exit();
    EXPECT_EQ(Targets().size(), 2u);
    EXPECT_EQ(user.Read("metrics.txt"), "x\r\n");
    EXPECT_NE(Log().find("Cannot remove the metrics sent from user:metrics.txt"),
              std::string::npos);
}

// An error status from the post counts as not sent.
TEST_F(PostMetricsTest, ARefusedPostKeepsTheMetrics) {
    server.SetAnswer({503, "busy"});
    user.Write("metrics.txt", "x\r\n");
    Exit();
    EXPECT_EQ(Targets().size(), 2u);
    EXPECT_EQ(user.Read("metrics.txt"), "x\r\n");
}

// An empty parameter leaves no query at all. A given one is appended as it is, in place of the
// game= query.
TEST_F(PostMetricsTest, TheQueryComesFromThePostSettingsParameter) {
    SetSetting("postsettingsparam", "");
    EXPECT_TRUE(ShouldPostMetrics(true));
    SetSetting("postsettingsparam", "?id=7&x=y");
    EXPECT_TRUE(ShouldPostMetrics(true));
    EXPECT_EQ(Targets(), (std::vector<std::string>{"GET /servlet/postSettings",
                                                   "GET /servlet/postSettings?id=7&x=y"}));
}

// A service that never answers delays the exit by the request's time-outs only.
TEST_F(PostMetricsTest, ASilentServiceIsLeftAfterTheTimeouts) {
    // The short time-outs are restored before the checks so that later tests get the saved ones.
    // Both the fetch and the post are attempted, and each one gives up.
    const platform::HttpTimeouts saved = platform::GetHttpTimeouts();
    platform::SetHttpTimeouts({300, 400});
    server.SetAnswer({200, "", CannedAnswer::Kind::Silent});
    user.Write("metrics.txt", "x\r\n");
    const auto start = std::chrono::steady_clock::now();
    Exit();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    platform::SetHttpTimeouts(saved);
    EXPECT_EQ(Targets().size(), 2u);
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(user.Read("metrics.txt"), "x\r\n");
}
