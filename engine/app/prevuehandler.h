#pragma once
// The metrics collector the platform makes for preview builds and whenever
// metrics are posted: each block becomes one line of the metrics file.

#include "engine/app/metricsgamestatehandler.h"

namespace KS50 {

class TPrevueHandler : public TMetricsGameStateHandler {
public:
    // Writes the elapsed blocks that are due and the time file.
    ~TPrevueHandler() override;

    void WriteBlock(const TStatusBlock& block, const TMetricsCollector& record) override;
};

} // namespace KS50
