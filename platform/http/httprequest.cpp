/*
 * Runs one blocking HTTP or HTTPS request through libcurl and streams the response body into the
 * caller's sink. PerformHttpRequest builds headers, configures an easy handle with the current
 * process-wide timeouts, and drives it through a private multi handle so the abandon flag is
 * checked between short polls. A sink that refuses data stops the transfer, and Describe folds the
 * library's code, the abandon flag and the sink's failure into one HttpResult.
 */
#include "httprequest.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace platform {

namespace {

// Long enough for a slow service, short enough that a silent one does not
// hold the game's exit for long.
constexpr uint32_t kDefaultConnectMilliseconds = 5000;
constexpr uint32_t kDefaultTotalMilliseconds = 15000;
constexpr int kPollMilliseconds = 50;
constexpr long kMaxRedirects = 5;

// Atomic so any thread may change them; each request reads them once, in Configure, so a change
// reaches only later requests.
std::atomic<uint32_t> g_connectMilliseconds{kDefaultConnectMilliseconds};
std::atomic<uint32_t> g_totalMilliseconds{kDefaultTotalMilliseconds};

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// Keeps the easy handle in the multi handle for one transfer.
class Attachment {
public:
    // Drive's return removes the handle here, before PerformHttpRequest cleans up the easy and
    // multi handles.
    Attachment(CURLM* multi, CURL* easy) : m_multi(multi), m_easy(easy) {
        curl_multi_add_handle(multi, easy);
    }
    ~Attachment() { curl_multi_remove_handle(m_multi, m_easy); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    CURLM* m_multi;
    CURL* m_easy;
};

// Lives on PerformHttpRequest's stack, so the buffer and sink stay valid while the library writes
// to them during Drive.
struct Transfer {
    const HttpSink* sink;
    bool sinkFailed = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

void InitLibrary() {
    static std::once_flag once;
    // call_once runs the library's global setup a single time even when several threads start
    // requests at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // An empty chunk is accepted without calling the sink; a false answer from the sink becomes a
    // short count.
    if (bytes == 0 || (*transfer->sink)(data, bytes)) return bytes;
    transfer->sinkFailed = true;
    return 0; // makes the library stop with a write error
}

HeaderList BuildHeaders(const HttpRequestSpec& spec) {
    // With neither post nor noCache the list stays null and no extra headers go out.
    curl_slist* list = nullptr;
    if (spec.post) {
        list = curl_slist_append(list, "Content-Type: application/x-www-form-urlencoded");
        // The body goes at once, without waiting for a "100 Continue".
        list = curl_slist_append(list, "Expect:");
    }
    if (spec.noCache) {
        list = curl_slist_append(list, "Pragma: no-cache");
        list = curl_slist_append(list, "Cache-Control: no-cache");
    }
    return HeaderList(list);
}

// Certificate checks are the library's defaults and stay on; proxies come from
// the environment ("http_proxy", "https_proxy", "no_proxy") as the library reads it.
void Configure(CURL* easy, const HttpRequestSpec& spec, const curl_slist* headers,
               Transfer& transfer) {
    curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "qxlib");
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps the library from using signals, so a request can run on a worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(g_connectMilliseconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(g_totalMilliseconds));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!spec.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, spec.caFile.c_str());
    if (spec.post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(spec.body.size()));
        // The library reads the body from spec.body without copying it; spec stays alive until
        // PerformHttpRequest returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, spec.body.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
}

// Drives the transfer until it ends or is abandoned; the library's result code.
CURLcode Drive(CURLM* multi, CURL* easy, const std::atomic<bool>& abandon, bool& abandoned) {
    Attachment attachment(multi, easy);
    int running = 1;
    while (running) {
        // Checked before each perform, so abandonment takes hold within one 50 ms poll plus one
        // perform.
        if (abandon.load()) {
            abandoned = true;
            return CURLE_ABORTED_BY_CALLBACK;
        }
        if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
        if (running) curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    int queued = 0;
    // Once nothing runs, the DONE message carries the transfer's result; without one the call
    // reports CURLE_FAILED_INIT.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE) return message->data.result;
    return CURLE_FAILED_INIT;
}

HttpResult Describe(CURLcode code, CURL* easy, const Transfer& transfer, bool abandoned) {
    HttpResult result;
    long status = 0;
    // Status is 0 when no response came and is kept on failures, e.g. a sink failure after a 200
    // still reports 200.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    result.statusCode = static_cast<int32_t>(status);
    if (abandoned) {
        result.outcome = HttpOutcome::Abandoned;
    } else if (code == CURLE_OK) {
        result.outcome = HttpOutcome::Complete;
    } else {
        // A refusing sink shows up as a write error, so sinkFailed, not the code, picks
        // SinkFailed.
        result.outcome = transfer.sinkFailed ? HttpOutcome::SinkFailed : HttpOutcome::Failed;
        result.errorCode = static_cast<int32_t>(code);
        result.errorText =
            transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
    }
    return result;
}

} // namespace

void SetHttpTimeouts(HttpTimeouts timeouts) {
    g_connectMilliseconds = timeouts.connectMilliseconds;
    g_totalMilliseconds = timeouts.totalMilliseconds;
}

HttpTimeouts GetHttpTimeouts() {
    return HttpTimeouts{g_connectMilliseconds, g_totalMilliseconds};
}

HttpResult PerformHttpRequest(const HttpRequestSpec& spec, const HttpSink& sink,
                              const std::atomic<bool>& abandon) {
    InitLibrary();
    EasyHandle easy(curl_easy_init());
    MultiHandle multi(curl_multi_init());
    // Without both handles the result keeps its default outcome and carries only the error code
    // and text.
    if (!easy || !multi) {
        HttpResult result;
        result.errorCode = static_cast<int32_t>(CURLE_FAILED_INIT);
        result.errorText = "the HTTP library could not start";
        return result;
    }
    Transfer transfer{&sink};
    const HeaderList headers = BuildHeaders(spec);
    Configure(easy.get(), spec, headers.get(), transfer);
    bool abandoned = false;
    const CURLcode code = Drive(multi.get(), easy.get(), abandon, abandoned);
    return Describe(code, easy.get(), transfer, abandoned);
}

} // namespace platform
