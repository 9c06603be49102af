/*
 * TSimpleHttp runs one HTTP request at a time on a thread of its own. Start copies the owner's
 * address, body, output name, method and flags into a THttpRequest shared with that thread, which
 * streams the answer into a ".part" file and then publishes a THttpStatus code. GetStatus reads
 * that code. SetRequest, Start and the destructor all call Abandon, which raises the abandon flag,
 * joins the thread and drops the record, so requests never overlap. Parameters extend the query
 * string for GET and the body for POST.
 */
#include "simplehttp.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <system_error>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/thread.h"
#include "engine/files/file.h"
#include "engine/files/fileregistry.h"
#include "platform/http/httprequest.h"

namespace KS50 {

// The record the request thread works on; the owner shares only the abandon
// flag (which it writes) and the status (which the thread writes).
struct THttpRequest {
    std::string address;
    KString outputFile;
    std::string body;
    bool post = false;
    int32_t flags = 0;
    std::atomic<bool> abandon{false};
    std::atomic<int32_t> status{THttpStatus::Running};

    void Run();

private:
    // A prefix test: rfind from position 0 can only match at the start.
    bool IsHttps() const { return address.rfind("https:", 0) == 0; }
    platform::HttpRequestSpec Spec() const;
    int32_t Transfer();
    int32_t Judge(const platform::HttpResult& result) const;
    int32_t KeepOutput(int32_t status, const KString& partName) const;
};

namespace {

// The name of the request kind in the connection-error line.
const char* RequestKind(bool https, bool post) {
    if (https) return "HTTPS";
    return post ? "POST" : "InternetOpenUrl";
}

} // namespace

// ---- the request thread

void THttpRequest::Run() {
    NumberThread();
    status = Transfer();
}

platform::HttpRequestSpec THttpRequest::Spec() const {
    platform::HttpRequestSpec spec;
    spec.url = address;
    spec.post = post;
    spec.body = body;
    // POST, HTTPS and NoCacheWrite requests all skip the cache.
    spec.noCache = post || IsHttps() || (flags & THttpFlags::NoCacheWrite) != 0;
    return spec;
}

// The answer goes to a scratch file beside the output file, which replaces
// the output only when the answer is whole and successful.
int32_t THttpRequest::Transfer() {
    const KString partName = outputFile + ".part";
    TFile output;
    // With no output name no file is opened, and the sink then accepts and discards every byte.
    if (!outputFile.IsEmpty() && !output.Open(partName, kFileWrite)) {
        WriteLog(Format("Cannot write the HTTP answer to %s", partName));
        return THttpStatus::OutputFailed;
    }
    const platform::HttpSink sink = [&output](const char* data, size_t size) {
        const auto count = static_cast<int32_t>(size);
        // A short write makes the sink return false.
        return !output.IsOpen() || output.Write(data, count) == count;
    };
    const platform::HttpResult result = platform::PerformHttpRequest(Spec(), sink, abandon);
    output.Close();
    const int32_t outcome = Judge(result);
    return outputFile.IsEmpty() ? outcome : KeepOutput(outcome, partName);
}

int32_t THttpRequest::Judge(const platform::HttpResult& result) const {
    switch (result.outcome) {
    case platform::HttpOutcome::Complete:
        // Only 2xx counts as finished: a 304 or 404 is logged and fails.
        if (result.statusCode >= 200 && result.statusCode < 300) return THttpStatus::Finished;
        WriteLog(Format("HTTP status %d from %s", result.statusCode, address.c_str()));
        return THttpStatus::Failed;
    case platform::HttpOutcome::SinkFailed:
        WriteLog(Format("Cannot write the HTTP answer to %s", outputFile));
        return THttpStatus::OutputFailed;
    // An abandoned request fails quietly, without a log line.
    case platform::HttpOutcome::Abandoned:
        return THttpStatus::Failed;
    case platform::HttpOutcome::Failed:
        break;
    }
    WriteLog(Format("Error creating connection (%s) %d", RequestKind(IsHttps(), post),
                    result.errorCode) +
             KString(": ") + KString(result.errorText.c_str()));
    return THttpStatus::Failed;
}

int32_t THttpRequest::KeepOutput(int32_t outcome, const KString& partName) const {
    const KString partPath = ResolvePath(partName, false);
    // On any outcome but Finished the scratch file is deleted and the outcome is passed on.
    if (outcome != THttpStatus::Finished) {
        std::remove(partPath.CStr());
        return outcome;
    }
    const KString outputPath = ResolvePath(outputFile, false);
    // If the path does not resolve or the rename fails, the scratch file is removed and the
    // request reports OutputFailed.
    if (outputPath.IsEmpty() || std::rename(partPath.CStr(), outputPath.CStr()) != 0) {
        WriteLog(Format("Cannot replace %s with the HTTP answer", outputFile));
        std::remove(partPath.CStr());
        return THttpStatus::OutputFailed;
    }
    return THttpStatus::Finished;
}

// ---- the owner

TSimpleHttp::TSimpleHttp() = default;

TSimpleHttp::~TSimpleHttp() {
    Abandon();
}

void TSimpleHttp::SetRequest(const KString& address, bool post, const KString& outputFile) {
    Abandon();
    m_address = address;
    m_post = post;
    m_outputFile = outputFile;
    m_body = KString();
    // The next parameter then starts the list: with '?' for GET, with nothing for POST.
    m_firstParameter = true;
}

void TSimpleHttp::AddParameter(const KString& name, const KString& value) {
    KString& target = m_post ? m_body : m_address;
    if (m_post) {
        if (!m_firstParameter) target += KString("&");
    } else {
        // Example: GET address "a" with x=1 then y=2 becomes "a?x=1&y=2"; POST puts "x=1&y=2" in
        // the body.
        target += KString(m_firstParameter ? "?" : "&");
    }
    target += name + KString("=") + UrlEncode(value);
    m_firstParameter = false;
}

void TSimpleHttp::Start(int32_t flags) {
    Abandon();
    auto request = std::make_shared<THttpRequest>();
    request->address = m_address.CStr();
    request->outputFile = KString(m_outputFile.CStr()); // a buffer of its own for the thread
    request->body.assign(m_body.CStr(), m_body.ByteLength());
    request->post = m_post;
    request->flags = flags;
    // If the thread cannot start, m_request stays null after Abandon, so GetStatus reports Failed.
    try {
        m_thread = std::thread([request] { request->Run(); });
    } catch (const std::system_error& error) {
        WriteLog(Format("Cannot start the HTTP request thread: %s", error.what()));
        return;
    }
    // The owner keeps the record only once its thread is running.
    m_request = std::move(request);
}

int32_t TSimpleHttp::GetStatus() const {
    // With no request, or before any Start, the status reads as Failed.
    return m_request ? m_request->status.load() : THttpStatus::Failed;
}

void TSimpleHttp::Abandon() {
    // The flag is set before the join so that the transfer can stop early instead of the join
    // waiting for the whole answer.
    if (m_request) m_request->abandon = true;
    if (m_thread.joinable()) m_thread.join();
    m_request.reset();
}

} // namespace KS50
