/*
 * Tests TTaskList, which owns the tasks it is given and runs them in the order they were added on
 * each Run(pass). A task runs only if IsReady(pass) accepts the pass; a Run that returns false
 * makes the list delete the task. Remove hands a task back to the caller, even during a pass, and
 * DestroyAll deletes every task, also from inside a running task. TScriptTask writes its runs and
 * deletions into a shared journal, so each test compares one ordered record of what happened.
 */
#include "engine/base/tasklist.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

using namespace KS50;

namespace {
// What happened to which task, in order: "A" for a run, "~A" for a deletion.
using TJournal = std::vector<std::string>;

class TScriptTask : public TTask {
public:
    using TBody = std::function<bool()>;
    // The default body returns true, so the task stays in the list after each run.
    TScriptTask(
        std::string name, TJournal& journal, TBody body = [] { return true; })
        : m_name(std::move(name)), m_journal(journal), m_body(std::move(body)) {}
    // The journal is held by reference and must outlive every task that writes to it.
    ~TScriptTask() override { m_journal.push_back("~" + m_name); }
    // A readyPass of -1 accepts every pass; any other value accepts only that pass.
    bool IsReady(int32_t pass) override { return readyPass < 0 || pass == readyPass; }
    bool Run() override {
        m_journal.push_back(m_name);
        return m_body();
    }
    int32_t readyPass = -1; // -1: every pass

private:
    std::string m_name;
    TJournal& m_journal;
    TBody m_body;
};

// A task that always lives in the same storage, so that a task made after
// another was deleted gets the same address.
class TSlotTask : public TScriptTask {
public:
    using TScriptTask::TScriptTask;
    // Every instance gets the same static storage, so only one TSlotTask can live at a time.
    static void* operator new(size_t size) {
        EXPECT_LE(size, sizeof(s_slot));
        return s_slot;
    }
    // Nothing to free: the storage is static.
    static void operator delete(void*) {}

private:
    alignas(std::max_align_t) static inline unsigned char s_slot[256];
};
} // namespace

TEST(TaskList, FinishedTaskIsDeletedAndNeighboursRun) {
    TJournal journal;
    TTaskList list;
    list.Add(new TScriptTask("A", journal));
    list.Add(new TScriptTask("B", journal, [] { return false; }));
    list.Add(new TScriptTask("C", journal));
    list.Run(0);
    list.Run(0);
    // B returned false and was deleted right after its run; the second pass runs only A and C.
    EXPECT_EQ(journal, (TJournal{"A", "B", "~B", "C", "A", "C"}));
}

TEST(TaskList, OnlyReadyTasksRun) {
    TJournal journal;
    TTaskList list;
    auto* drawOnly = new TScriptTask("D", journal);
    drawOnly->readyPass = 1;
    list.Add(drawOnly);
    list.Add(new TScriptTask("E", journal));
    list.Run(0);
    list.Run(1);
    // Pass 0 skips D, which is ready only in pass 1.
    EXPECT_EQ(journal, (TJournal{"E", "D", "E"}));
}

TEST(TaskList, RemovingALaterTaskKeepsItFromRunningAndHandsItBack) {
    TJournal journal;
    TTaskList list;
    auto* later = new TScriptTask("C", journal);
    bool removed = false;
    list.Add(new TScriptTask("A", journal, [&] {
        if (!removed) {
            // Only the first run removes C, so later passes don't call Remove on a task the list
            // no longer holds.
            removed = list.Remove(later);
            EXPECT_TRUE(removed);
        }
        return true;
    }));
    list.Add(new TScriptTask("B", journal));
    list.Add(later);
    list.Run(0);
    // C was removed before its turn, so it never ran and the list did not delete it.
    EXPECT_EQ(journal, (TJournal{"A", "B"}));
    EXPECT_FALSE(list.Remove(later)); // already out after the pass
    delete later;                     // ours again
    list.Run(0);
    // "~C" comes from the test's own delete, before the second pass.
    EXPECT_EQ(journal, (TJournal{"A", "B", "~C", "A", "B"}));
}

TEST(TaskList, RemoveOutsideARunAndOfStrangers) {
    TJournal journal;
    TTaskList list;
    TScriptTask stranger("S", journal);
    // A task the list never held cannot be removed.
    EXPECT_FALSE(list.Remove(&stranger));
    auto* task = new TScriptTask("T", journal);
    list.Add(task);
    EXPECT_TRUE(list.Remove(task));
    // The first Remove already handed the task back.
    EXPECT_FALSE(list.Remove(task));
    list.Run(0);
    EXPECT_TRUE(journal.empty());
    delete task;
}

TEST(TaskList, TaskAddedDuringAPassRunsWhenBehindTheNextOne) {
    TJournal journal;
    TTaskList list;
    list.Add(new TScriptTask("A", journal, [&] {
        list.Add(new TScriptTask("N", journal, [] { return false; }));
        return false;
    }));
    list.Add(new TScriptTask("B", journal));
    list.Run(0);
    // A and N each return false and are deleted; N was added while B was still ahead and runs in
    // the same pass.
    EXPECT_EQ(journal, (TJournal{"A", "~A", "B", "N", "~N"}));
}

TEST(TaskList, DestroyAllFromInsideATask) {
    for (const bool runnerFinishes : {false, true}) {
        SCOPED_TRACE(runnerFinishes);
        TJournal journal;
        {
            TTaskList list;
            list.Add(new TScriptTask("A", journal));
            list.Add(new TScriptTask("B", journal, [&] {
                list.DestroyAll();
                // Both cases run: B either finishes, asking to be deleted, or stays, and neither
                // may delete B twice.
                return !runnerFinishes;
            }));
            list.Add(new TScriptTask("C", journal));
            list.Run(0);
            // Everything is gone after the pass, each task deleted once; C never ran.
            std::map<std::string, int> deletions;
            for (const std::string& entry : journal)
                deletions[entry]++;
            EXPECT_EQ(deletions["~A"], 1);
            EXPECT_EQ(deletions["~B"], 1);
            EXPECT_EQ(deletions["~C"], 1);
            EXPECT_EQ(deletions["C"], 0);
            const size_t before = journal.size();
            list.Run(0);
            EXPECT_EQ(journal.size(), before);
        }
    }
}

TEST(TaskList, DestroyAllInsideAPassSparesATaskAlreadyHandedBack) {
    TJournal journal;
    auto* handedBack = new TScriptTask("C", journal);
    {
        TTaskList list;
        // A stays in the list, since Remove returns true here and A's body returns that value.
        list.Add(new TScriptTask("A", journal, [&] { return list.Remove(handedBack); }));
        list.Add(new TScriptTask("B", journal, [&] {
            list.DestroyAll();
            return true;
        }));
        list.Add(handedBack);
        list.Run(0);
    }
    // DestroyAll deletes A and B but not C, which was already handed back; the test frees C
    // itself.
    EXPECT_EQ(journal, (TJournal{"A", "B", "~A", "~B"}));
    delete handedBack;
}

TEST(TaskList, NewTaskAtADeletedTasksAddressSurvivesThePass) {
    TJournal journal;
    TTaskList list;
    TTask* self = nullptr;
    self = new TSlotTask("X", journal, [&] {
        list.Remove(self); // queued, then finished: the list deletes it
        return false;
    });
    list.Add(self);
    list.Add(new TScriptTask("M", journal, [&] {
        // X's storage is free again after its deletion, so Y is built at X's address.
        list.Add(new TSlotTask("Y", journal)); // same storage as X
        return false;
    }));
    list.Run(0);
    list.Run(0);
    // There is no "~Y": Y is not deleted in X's place, though it has X's address.
    EXPECT_EQ(journal, (TJournal{"X", "~X", "M", "~M", "Y"}));
}

TEST(TaskList, DestructorDeletesWhatIsLeft) {
    TJournal journal;
    {
        TTaskList list;
        list.Add(new TScriptTask("A", journal));
        list.Add(new TScriptTask("B", journal));
    }
    // The destructor deletes the remaining tasks in the order they were added.
    EXPECT_EQ(journal, (TJournal{"~A", "~B"}));
}
