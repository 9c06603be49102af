#pragma once
// Feeds a voice: reads PCM from the data sources queued for it, wraps looping
// sources to their start, and tells the sound manager when the last data of a
// sound has been taken.

#include <cstdint>
#include <deque>
#include <memory>

#include "engine/sound/sounddatasource.h"
#include "engine/sound/soundref.h"

namespace KS50 {

class TSoundCallBack;

class TSoundSpooler {
public:
    TSoundSpooler(const TSoundRef& sound, const TSoundDataSourceRef& source);
    virtual ~TSoundSpooler() = default;

    // Zeroes the buffer and fills it with up to count bytes; *written gets the
    // bytes delivered. True while data remains queued. A looping source that
    // delivers nothing from its start ends like a source that does not loop.
    bool Fill(uint8_t* buffer, uint32_t count, bool looping, uint32_t* written);
    // The next read starts at the beginning of the front source.
    void Rewind() { m_readPosition = 0; }
    // Seconds of the data queued.
    float GetQueuedDuration() const;
    // Takes the front source off as though its data were exhausted.
    void FinishFront();

    void SetCallBack(TSoundCallBack* callBack) { m_callBack = callBack; }
    TSoundCallBack* GetCallBack() const { return m_callBack; }
    void SetOwner(const std::weak_ptr<TSoundInstance>& owner) { m_owner = owner; }

private:
    struct TEntry {
        TSoundRef sound;
        TSoundDataSourceRef source;
    };

    std::deque<TEntry> m_queue;
    uint32_t m_readPosition = 0;
    TSoundCallBack* m_callBack = nullptr;
    std::weak_ptr<TSoundInstance> m_owner;
};

} // namespace KS50
