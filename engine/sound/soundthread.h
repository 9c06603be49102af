#pragma once
// The thread that feeds and retires the live sound instances every 30 ms.

#include "engine/base/thread.h"

namespace KS50 {

class TSoundManager;

class TSoundThread : public TThread {
public:
    explicit TSoundThread(TSoundManager* manager) : m_manager(manager) {}
    // Stops and joins the thread before the manager it feeds goes.
    ~TSoundThread() override;

    void Run(const std::atomic<bool>* stopFlag) override;

private:
    TSoundManager* m_manager;
};

} // namespace KS50
