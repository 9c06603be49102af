#pragma once
// A pausable millisecond clock over the platform timer, shared by pointer
// between its users. A new clock is paused and shows 0; the first Resume starts
// it from 0.

#include <cstdint>
#include <memory>

#include "engine/base/classid.h"

namespace KS50 {

class TClock : public std::enable_shared_from_this<TClock> {
public:
    static std::shared_ptr<TClock> Create();
    static TClassId ClassId();

    virtual const char* GetClassName() const { return "TClock"; }
    virtual bool IsA(TClassId id) const { return id == ClassId(); }
    virtual bool IsKindOf(TClassId id) const { return IsA(id); }
    virtual ~TClock() = default;
    TClock(const TClock&) = delete;
    TClock& operator=(const TClock&) = delete;

    // Continues from the time shown at the pause; a clock never started
    // starts from 0. Nothing happens when the clock is running.
    virtual void Resume();
    // Freezes the time. True (and nothing done) when already paused.
    virtual bool Pause();
    // Shows 0 and pauses; the next Resume continues from 0.
    virtual void Stop();
    virtual uint32_t GetTime() const;
    // Shows the given time from now on; the paused state stays as it is.
    virtual void SetTime(uint32_t milliseconds);

protected:
    TClock() = default;

private:
    bool m_paused = true;
    bool m_started = false;
    uint32_t m_startMark = 0;  // timer value when the time was last set
    uint32_t m_base = 0;       // time shown at the start mark
    uint32_t m_frozenTime = 0; // time shown while paused
    uint32_t m_pausedTotal = 0;
};

} // namespace KS50
