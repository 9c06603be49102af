#pragma once
// One HTTP or HTTPS request at a time without blocking the caller: the request
// runs on a thread of its own and the caller polls its status.

#include <cstdint>
#include <memory>
#include <thread>

#include "engine/base/kstring.h"
#include "engine/base/urlencode.h"

namespace KS50 {

struct THttpRequest;

// What GetStatus answers.
struct THttpStatus {
    static constexpr int32_t Running = 0;
    static constexpr int32_t Finished = 1;     // a 2xx answer arrived whole
    static constexpr int32_t Failed = 2;       // no connection, refused, broken, or never started
    static constexpr int32_t OutputFailed = 3; // the output file could not be written
};

// Flags of Start.
struct THttpFlags {
    static constexpr int32_t NoCacheWrite = 1; // a plain GET asks for a fresh answer too
    // Would accept a certificate issued for another host name; certificates
    // are always checked in full, so it changes nothing.
    static constexpr int32_t IgnoreCertName = 2;
};

class TSimpleHttp {
public:
    TSimpleHttp();
    // Abandons a running request.
    virtual ~TSimpleHttp();
    TSimpleHttp(const TSimpleHttp&) = delete;
    TSimpleHttp& operator=(const TSimpleHttp&) = delete;

    // An empty output file means the answer is not kept. Abandons a running
    // request and empties the form body.
    void SetRequest(const KString& address, bool post, const KString& outputFile);
    // A POST appends "name=value" to the form body, a GET to the address; the
    // value is URL-encoded, the name is not.
    void AddParameter(const KString& name, const KString& value);
    // Abandons a running request and starts the current one on its own thread.
    // A named output file is replaced only by a whole 2xx answer.
    void Start(int32_t flags);
    int32_t GetStatus() const;

private:
    // Tells the running request to stop and waits for its thread (a poll
    // interval at most).
    void Abandon();

    KString m_address;
    KString m_outputFile;
    KString m_body;
    bool m_post = false;
    bool m_firstParameter = true;
    std::shared_ptr<THttpRequest> m_request;
    std::thread m_thread;
};

} // namespace KS50
