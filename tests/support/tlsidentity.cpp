/*
 * Generates a P-256 key and a self-signed certificate carrying the given subject alternative name,
 * and builds a TLS server context from both. All three live in State, shared through a shared_ptr
 * by the identity and every maker it hands out. Each maker runs the server handshake on an
 * accepted socket and wraps the resulting SSL object in a TlsChannel, which adapts SSL_read and
 * SSL_write to Channel's conventions.
 */
#include "tests/support/tlsidentity.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <csignal>
#include <stdexcept>

namespace testsupport {

// The OpenSSL free functions accept null, so a State left half built by a throwing constructor is
// released correctly.
struct TlsIdentity::State {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    SSL_CTX* context = nullptr;
    ~State() {
        SSL_CTX_free(context);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

namespace {

class TlsChannel : public Channel {
public:
    explicit TlsChannel(SSL* ssl) : m_ssl(ssl) {}
    ~TlsChannel() override { SSL_free(m_ssl); }
    long Read(char* buffer, size_t size) override {
        const int count = SSL_read(m_ssl, buffer, static_cast<int>(size));
        // A positive count is passed through; a clean TLS close (SSL_ERROR_ZERO_RETURN) becomes 0,
        // the end of input; every other result becomes -1.
        return count > 0 ? count : (SSL_get_error(m_ssl, count) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
    }
    bool Write(const char* data, size_t size) override {
        // An empty write succeeds without calling SSL_write; otherwise the write counts only when
        // every byte went out.
        return size == 0 ||
               SSL_write(m_ssl, data, static_cast<int>(size)) == static_cast<int>(size);
    }
    // Decrypted bytes may already wait inside the SSL object while the socket itself is not
    // readable, so a reader must ask here before waiting on the socket.
    bool HasBuffered() const override { return SSL_pending(m_ssl) > 0; }

private:
    SSL* m_ssl;
};

// Builds the extension from OpenSSL's text form, with the certificate as both its issuer and its
// subject.
void AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("cannot make a certificate extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

X509* SelfSigned(EVP_PKEY* key, const std::string& alternativeName) {
    X509* certificate = X509_new();
    // Version value 2 means X.509 v3, which extensions need.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from an hour ago until a day ahead, so a client clock slightly behind still accepts
    // it.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("test server"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    // CA:TRUE lets a client that loads this PEM as its trusted certificate accept it as its own
    // root.
    AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, NID_subject_key_identifier, "hash");
    // Added after the subject key identifier, because keyid:always copies that identifier from the
    // issuer, which is this certificate.
    AddExtension(certificate, NID_authority_key_identifier, "keyid:always");
    AddExtension(certificate, NID_subject_alt_name, alternativeName.c_str());
    if (!X509_sign(certificate, key, EVP_sha256()))
        throw std::runtime_error("cannot sign the test certificate");
    return certificate;
}

} // namespace

TlsIdentity::TlsIdentity(const std::string& alternativeName) : m_state(std::make_shared<State>()) {
    m_state->key = EVP_EC_gen("P-256");
    if (!m_state->key) throw std::runtime_error("cannot make a test key");
    m_state->certificate = SelfSigned(m_state->key, alternativeName);
    // If any step throws, m_state is already built, so its destructor frees what was made.
    m_state->context = SSL_CTX_new(TLS_server_method());
    if (!m_state->context || SSL_CTX_use_certificate(m_state->context, m_state->certificate) != 1 ||
        SSL_CTX_use_PrivateKey(m_state->context, m_state->key) != 1)
        throw std::runtime_error("cannot set up the TLS server context");
}

TlsIdentity::~TlsIdentity() = default;

std::string TlsIdentity::CertificatePem() const {
    BIO* memory = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(memory, m_state->certificate);
    char* data = nullptr;
    // The data pointer points into the BIO's buffer, so it is copied into the string before the
    // BIO is freed.
    const long length = BIO_get_mem_data(memory, &data);
    std::string pem(data, static_cast<size_t>(length));
    BIO_free(memory);
    return pem;
}

ChannelMaker TlsIdentity::Maker() const {
    // OpenSSL writes to the socket without MSG_NOSIGNAL: a client that hangs
    // up mid-handshake must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    // The lambda holds its own reference, so the context lives on as long as any copy of the maker
    // does.
    std::shared_ptr<State> state = m_state;
    return [state](int socket) -> std::unique_ptr<Channel> {
        SSL* ssl = SSL_new(state->context);
        if (!ssl) return nullptr;
        SSL_set_fd(ssl, socket);
        // SSL_accept blocks until the handshake completes; a failed handshake yields null.
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            return nullptr;
        }
        return std::make_unique<TlsChannel>(ssl);
    };
}

} // namespace testsupport
