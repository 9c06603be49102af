#pragma once
// Sending the play metrics to the publisher's metrics service at exit, and the
// service's wish to pause them, kept as "user:postsettings.xml".

namespace KS50 {

// True when "user:postsettings.xml" disables metrics: its "until" below 0 for
// good, above 0 while today (yyyymmdd, local time) is below it. A missing or
// malformed file disables nothing.
bool IsPostMetricsDisabled();

// False unless "postmetrics" is set and the post settings allow metrics. With
// fetch, fresh post settings are fetched first and decide.
bool ShouldPostMetrics(bool fetch);

// Posts the first 65536 bytes of "user:metrics.txt" and waits for the answer;
// once the service has accepted them they leave the file, and the rest waits
// for the next post.
void PostMetrics();

} // namespace KS50
