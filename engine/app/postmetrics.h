#pragma once
// Sending the play metrics to the publisher's service at exit. For now the
// decision reads the "postmetrics" setting alone and nothing is sent.

namespace KS50 {

// Whether metrics are to be posted; with `fetch`, after asking the service.
bool ShouldPostMetrics(bool fetch);
// Sends "user:metrics.txt" to the metrics service.
void PostMetrics();

} // namespace KS50
