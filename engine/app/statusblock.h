#pragma once
// What the metrics handler collects: the state values and stopwatches it
// keeps, the values a block line holds, and the named blocks themselves.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/kstring.h"

namespace KS50 {

// The metrics handler's record, which every block value reads.
struct TMetricsCollector {
    // Block states.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kInSession = 1;
    static constexpr int32_t kInStatus = 2;
    static constexpr int32_t kInElapsed = 3;
    static constexpr int32_t kSkippingElapsed = 4;

    std::map<KString, KString> stateCopy;
    // 0 or more: a stopped timer's elapsed milliseconds; a negative c: a
    // running timer whose elapsed time is the platform timer plus c.
    std::map<KString, int32_t> timers;
    uint32_t sessionStart = 0;
    uint32_t earlierPlayTime = 0; // milliseconds of earlier sessions
    KString dataFolder;
    KString outputName = "/metrics.txt";
    KString outputPath; // empty while no data folder is known
    KString timeFilePath;
    int32_t blockState = kIdle;

    // Milliseconds; 0 for an unknown timer.
    int32_t Elapsed(const KString& timer) const;
    uint32_t TotalPlayTime() const;
};

class TGameStateValue {
public:
    virtual ~TGameStateValue() = default;
    virtual KString GetValue(const TMetricsCollector& record) const = 0;
};

// A fixed text.
class TConstValue : public TGameStateValue {
public:
    explicit TConstValue(const KString& text) : m_text(text) {}
    KString GetValue(const TMetricsCollector& record) const override;

private:
    KString m_text;
};

// The last value of a state key; empty when it never came.
class TStatusValue : public TGameStateValue {
public:
    explicit TStatusValue(const KString& key) : m_key(key) {}
    KString GetValue(const TMetricsCollector& record) const override;

private:
    KString m_key;
};

// A timer's elapsed time in whole seconds.
class TElapsedTimeValue : public TGameStateValue {
public:
    explicit TElapsedTimeValue(const KString& timer) : m_timer(timer) {}
    KString GetValue(const TMetricsCollector& record) const override;

private:
    KString m_timer;
};

class TStatusBlock {
public:
    explicit TStatusBlock(const KString& name = KString()) : name(name) {}
    virtual ~TStatusBlock() = default;

    KString name;
    std::vector<std::shared_ptr<TGameStateValue>> values;
};

} // namespace KS50
