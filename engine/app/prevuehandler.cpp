/*
 * Flushes due timers and the time file on destruction, and writes each status block as one line of
 * its values' texts.
 */
#include "prevuehandler.h"

namespace KS50 {

TPrevueHandler::~TPrevueHandler() {
    CheckTimers();
    WriteTimeFile();
}

// Each value's text comes from the same record, in the block's order, so the line's fields follow
// the block's value list.
void TPrevueHandler::WriteBlock(const TStatusBlock& block, const TMetricsCollector& record) {
    std::vector<KString> texts;
    texts.reserve(block.values.size());
    for (const std::shared_ptr<TGameStateValue>& value : block.values)
        texts.push_back(value->GetValue(record));
    WriteLine(block.name, texts);
}

} // namespace KS50
