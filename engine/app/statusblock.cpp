/*
 * Computes the metrics record's timer and play-time values and the text that each kind of block
 * value takes from that record.
 */
#include "statusblock.h"

#include "engine/base/format.h"
#include "engine/base/timer.h"

namespace KS50 {

int32_t TMetricsCollector::Elapsed(const KString& timer) const {
    const auto found = timers.find(timer);
    if (found == timers.end()) return 0;
    const int32_t stored = found->second;
    // A running timer stores a negative c, and adding the unsigned platform timer wraps back to
    // now plus c; e.g. a timer started at 10000 ms holds -10000, so at 12500 it answers 2500.
    if (stored >= 0) return stored;
    return static_cast<int32_t>(GetTimer() + static_cast<uint32_t>(stored));
}

uint32_t TMetricsCollector::TotalPlayTime() const {
    // The current session's milliseconds plus those of earlier sessions; unsigned subtraction
    // stays right across a timer wrap.
    return GetTimer() - sessionStart + earlierPlayTime;
}

KString TConstValue::GetValue(const TMetricsCollector&) const {
    return m_text;
}

KString TStatusValue::GetValue(const TMetricsCollector& record) const {
    const auto found = record.stateCopy.find(m_key);
    return found == record.stateCopy.end() ? KString() : found->second;
}

KString TElapsedTimeValue::GetValue(const TMetricsCollector& record) const {
    // Integer division truncates: 2999 ms shows as 2.
    return Format("%d", record.Elapsed(m_timer) / 1000);
}

} // namespace KS50
