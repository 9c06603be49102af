#include "engine/base/tasklist.h"

#include <algorithm>

namespace KS50 {

TTaskList::~TTaskList() {
    DestroyAll();
}

void TTaskList::Add(TTask* task) {
    m_tasks.push_back(task);
}

bool TTaskList::Remove(TTask* task) {
    const auto found = std::find(m_tasks.begin(), m_tasks.end(), task);
    if (found == m_tasks.end()) return false;
    if (m_running)
        m_pendingRemoval.push_back(task);
    else
        m_tasks.erase(found);
    return true;
}

void TTaskList::Run(int32_t pass) {
    m_running = true;
    for (auto position = m_tasks.begin(); position != m_tasks.end();) {
        // Fetched first: the task may add tasks or queue removals while it runs.
        const auto next = std::next(position);
        RunOne(position, pass);
        position = next;
    }
    FinishPass();
}

void TTaskList::DestroyAll() {
    if (m_running) {
        // A task already removed in this pass belongs to its caller again.
        for (TTask* task : m_tasks) {
            if (IsQueued(m_pendingRemoval, task)) continue;
            m_pendingRemoval.push_back(task);
            m_pendingDeletion.push_back(task);
        }
        return;
    }
    for (TTask* task : m_tasks) {
        if (!IsQueued(m_pendingRemoval, task)) delete task;
    }
    for (TTask* task : m_pendingDeletion)
        delete task;
    m_tasks.clear();
    m_pendingRemoval.clear();
    m_pendingDeletion.clear();
}

bool TTaskList::IsQueued(const std::vector<TTask*>& queue, TTask* task) const {
    return std::find(queue.begin(), queue.end(), task) != queue.end();
}

void TTaskList::Forget(std::vector<TTask*>& queue, TTask* task) {
    queue.erase(std::remove(queue.begin(), queue.end(), task), queue.end());
}

void TTaskList::RunOne(std::list<TTask*>::iterator position, int32_t pass) {
    TTask* task = *position;
    if (IsQueued(m_pendingRemoval, task) || !task->IsReady(pass) || task->Run()) return;
    m_tasks.erase(position);
    Forget(m_pendingDeletion, task);
    // A queued removal of a deleted task must not later match a new task at its address.
    Forget(m_pendingRemoval, task);
    delete task;
}

void TTaskList::FinishPass() {
    m_running = false;
    for (TTask* task : m_pendingRemoval) {
        const auto found = std::find(m_tasks.begin(), m_tasks.end(), task);
        if (found != m_tasks.end()) m_tasks.erase(found);
    }
    m_pendingRemoval.clear();
    for (TTask* task : m_pendingDeletion)
        delete task;
    m_pendingDeletion.clear();
}

} // namespace KS50
