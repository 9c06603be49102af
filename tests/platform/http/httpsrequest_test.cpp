/*
 * Checks that PerformHttpRequest verifies the TLS peer: the LocalHttpServer serves HTTPS with a
 * TlsIdentity, and Get supplies a caFile and discards the body.
 */
#include <gtest/gtest.h>

#include "platform/http/httprequest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tlsidentity.h"

using platform::HttpOutcome;
using testsupport::LocalHttpServer;
using testsupport::TlsIdentity;

namespace {

const std::atomic<bool> kNeverAbandoned{false};

platform::HttpResult Get(const std::string& url, const std::string& caFile) {
    platform::HttpRequestSpec spec;
    spec.url = url;
    spec.caFile = caFile;
    return platform::PerformHttpRequest(
        spec, [](const char*, size_t) { return true; }, kNeverAbandoned);
}

} // namespace

// The peer's certificate and its host name are always checked.
TEST(HttpsRequest, ASelfSignedCertificateIsRefusedUnlessTrusted) {
    testsupport::TempFolder folder;
    const TlsIdentity identity("IP:127.0.0.1");
    folder.Write("trusted.pem", identity.CertificatePem());
    LocalHttpServer server(identity.Maker());

    // With the certificate not trusted the handshake fails, and the error text names the
    // certificate.
    const platform::HttpResult untrusted = Get(server.Url("/", "https"), "");
    EXPECT_EQ(untrusted.outcome, HttpOutcome::Failed);
    EXPECT_NE(untrusted.errorText.find("certificate"), std::string::npos) << untrusted.errorText;

    const platform::HttpResult trusted = Get(server.Url("/", "https"), folder / "trusted.pem");
    EXPECT_EQ(trusted.outcome, HttpOutcome::Complete) << trusted.errorText;
    EXPECT_EQ(trusted.statusCode, 200);
    // Only the trusted attempt reaches the server; the refused handshake ends before any request
    // is sent.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(HttpsRequest, ATrustedCertificateForAnotherHostIsRefused) {
    testsupport::TempFolder folder;
    const TlsIdentity identity("DNS:example.invalid");
    folder.Write("trusted.pem", identity.CertificatePem());
    LocalHttpServer server(identity.Maker());

    const platform::HttpResult result = Get(server.Url("/", "https"), folder / "trusted.pem");
    EXPECT_EQ(result.outcome, HttpOutcome::Failed);
    // The name mismatch is caught before any request reaches the server.
    EXPECT_TRUE(server.Requests().empty());
}
