/*
 * Fills a voice's buffer from a queue of sound and data-source pairs, reading the front source
 * from m_readPosition. When a source runs out, Fill either rewinds it for looping or drops it
 * through FinishFront. FinishFront queues a notification for the owning instance with the sound
 * manager.
 */
#include "engine/sound/soundspooler.h"

#include <cstring>

#include "engine/sound/sound.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundmanager.h"

namespace KS50 {

TSoundSpooler::TSoundSpooler(const TSoundRef& sound, const TSoundDataSourceRef& source) {
    if (source) m_queue.push_back({sound, source});
}

bool TSoundSpooler::Fill(uint8_t* buffer, uint32_t count, bool looping, uint32_t* written) {
    std::memset(buffer, 0, count);
    *written = 0;
    while (!m_queue.empty() && *written < count) {
        TSoundDataSource& source = *m_queue.front().source;
        uint32_t wanted = count - *written;
        bool end = false;
        const uint64_t size = source.GetSize();
        // Example: size 1000, position 900, count 256: wanted becomes 100 and end is set. A
        // looping source then restarts at 0 and fills the other 156 bytes from its start.
        if (m_readPosition + uint64_t{wanted} >= size) {
            wanted = size > m_readPosition ? static_cast<uint32_t>(size - m_readPosition) : 0;
            end = true;
        }
        const uint32_t startPosition = m_readPosition;
        const uint32_t got = wanted ? source.Read(buffer + *written, m_readPosition, wanted) : 0;
        if (got < wanted) end = true;
        m_readPosition += got;
        *written += got;
        if (!end) continue;
        // A looping source with nothing at its start would make this loop spin forever.
        if (looping && !(startPosition == 0 && got == 0))
            m_readPosition = 0;
        else
            FinishFront();
    }
    // True while data remains queued.
    return !m_queue.empty();
}

float TSoundSpooler::GetQueuedDuration() const {
    float seconds = 0.0f;
    for (const TEntry& entry : m_queue)
        seconds += entry.source->GetDuration();
    return seconds;
}

void TSoundSpooler::FinishFront() {
    if (m_queue.empty()) return;
    m_queue.pop_front();
    m_readPosition = 0;
    const TSoundInstanceRef owner = m_owner.lock();
    TSoundManager* manager = TSoundManager::Instance();
    if (!m_callBack || !owner || !manager) return;
    const TSoundRef sound = owner->GetSound();
    // With the queue now empty the sound's duration in milliseconds is the end time, e.g. 2.5 s
    // gives 2500. Otherwise it is 0, which TSoundManager::Deliver reports as done at once.
    const uint32_t endTime =
        m_queue.empty() && sound ? static_cast<uint32_t>(sound->GetDuration() * 1000.0f) : 0;
    manager->QueueNotification({owner, m_callBack, endTime});
}

} // namespace KS50
