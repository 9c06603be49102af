#pragma once
// Per-frame work: tasks that run once per pass until they report that they
// are finished, and the list that owns and runs them.

#include <cstdint>
#include <list>
#include <vector>

namespace KS50 {

class TTask {
public:
    virtual ~TTask() = default;
    // Whether the task runs in this pass.
    virtual bool IsReady(int32_t pass) {
        (void)pass;
        return true;
    }
    // One step; false when the task is finished (the list then deletes it).
    virtual bool Run() = 0;
};

// Changes made from inside a running task (adding, removing, destroying all)
// are safe: removals and deletions wait in queues until the pass ends.
class TTaskList {
public:
    TTaskList() = default;
    ~TTaskList();
    TTaskList(const TTaskList&) = delete;
    TTaskList& operator=(const TTaskList&) = delete;

    // Appends the task at once, also during a pass; the list takes ownership.
    void Add(TTask* task);
    // False when the task is not in the list. Otherwise it is taken out (at the
    // end of the pass when one is running) and handed back to the caller, not deleted.
    bool Remove(TTask* task);
    // Runs every task that is ready for this pass, in order.
    void Run(int32_t pass);
    // Deletes every task; from inside a task, at the end of the pass.
    void DestroyAll();

private:
    bool IsQueued(const std::vector<TTask*>& queue, TTask* task) const;
    void Forget(std::vector<TTask*>& queue, TTask* task);
    void RunOne(std::list<TTask*>::iterator position, int32_t pass);
    void FinishPass();

    bool m_running = false;
    std::list<TTask*> m_tasks;
    std::vector<TTask*> m_pendingRemoval;
    std::vector<TTask*> m_pendingDeletion;
};

} // namespace KS50
