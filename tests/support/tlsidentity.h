#pragma once
// A fresh key and self-signed certificate for a TLS test server, made in
// memory, and the channel that serves TLS with them.

#include <memory>
#include <string>

#include "tests/support/localhttpserver.h"

namespace testsupport {

class TlsIdentity {
public:
    // The certificate names the subject alternative name given in OpenSSL's
    // form, such as "IP:127.0.0.1" or "DNS:example.invalid".
    explicit TlsIdentity(const std::string& alternativeName);
    ~TlsIdentity();
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;

    // The certificate in PEM, as a client's trusted-certificates file holds it.
    std::string CertificatePem() const;
    // Channels that run the server's side of a TLS handshake with this identity.
    ChannelMaker Maker() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testsupport
