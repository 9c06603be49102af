/*
 * Tests how ObjectsManager schedules DrawObjects. Add sets a delay in update ticks, Update ticks
 * entries and, when the manager owns them, removes and deletes finished ones, and Draw draws by
 * pass. Probe and JournalListener write every update, draw, delete and listener call into one
 * journal. Each test then compares that journal line by line to get the order of calls across
 * objects and notifications. Clear, Remove and destruction are checked for who deletes what and
 * who is told.
 */
#include "game/scenes/objectsmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/presentation/drawobject.h"

namespace {

using Lines = std::vector<std::string>;

// Writes every call it gets into a shared journal.
class Probe : public DrawObject {
public:
    // Lifetime 1 finishes on the first update, because the counter drops to 0 there. A lifetime of
    // -1 is never counted down.
    Probe(std::string name, Lines& journal, int lifetime = -1)
        : name(std::move(name)), m_journal(journal), m_lifetime(lifetime) {}
    // Records its deletion, so the tests see exactly when the manager deletes an object and when
    // it does not.
    ~Probe() override { m_journal.push_back("delete " + name); }

    void Draw() override { m_journal.push_back("draw " + name); }
    void DrawOver() override { m_journal.push_back("over " + name); }
    bool Update(float) override {
        m_journal.push_back("update " + name);
        if (m_lifetime > 0 && --m_lifetime == 0) finished = true;
        return finished;
    }

    const std::string name;

private:
    Lines& m_journal;
    int m_lifetime; // updates until finished; -1 never
};

class JournalListener : public ObjectsManagerListener {
public:
    explicit JournalListener(Lines& journal) : m_journal(journal) {}
    void OnObjectAdded(DrawObject* object) override {
        m_journal.push_back("added " + Name(object));
    }
    void OnObjectRemoved(DrawObject* object) override {
        m_journal.push_back("removed " + Name(object));
    }
    void OnListEmpty() override { m_journal.push_back("empty"); }

private:
    // Casts to Probe, so only Probes may be added to a manager that reports to this listener.
    static std::string Name(DrawObject* object) { return static_cast<Probe*>(object)->name; }
    Lines& m_journal;
};

class ObjectsManagerTest : public testing::Test {
protected:
    void SetUp() override {
        manager.owns = true;
        manager.listener = &listener;
    }

    Lines journal;
    // Declared after journal because it keeps a reference to it. The manager is declared last, so
    // it is destroyed first, while the journal it writes deletions into still exists.
    JournalListener listener{journal};
    ObjectsManager manager;
};

struct Entry {
    const char* name;
    int32_t delay;
    int lifetime; // updates until finished; -1 never
    int32_t pass;
};

// The number of "|" in expected sets how many update-and-draw frames the loop runs.
struct Case {
    const char* what;
    bool owns;
    std::vector<Entry> entries;
    // A draw before any update, then a draw after each update, "|" between them.
    Lines expected;
};

} // namespace

// Delay 3 trace: the first draw and the draws after updates 1 and 2 show nothing, the draw after
// update 3 shows "a", and update 4 is the first to reach it.
TEST_F(ObjectsManagerTest, EntriesThroughUpdatesAndDraws) {
    const Case cases[] = {
        {"delay 0 is drawn at once and updated from the next call",
         true,
         {{"a", 0, -1, 0}},
         {"draw a", "|", "update a", "draw a", "|", "update a", "draw a"}},
        {"delay 3 is drawn after the third call and first updated in the fourth",
         true,
         {{"a", 3, -1, 0}},
         {"|", "|", "|", "draw a", "|", "update a", "draw a"}},
        {"two neighbours finishing in one tick both go in it, then one empty",
         true,
         {{"a", 0, 1, 0}, {"b", 0, 1, 0}},
         {"draw a", "draw b", "|", "update a", "removed a", "delete a", "update b", "removed b",
          "delete b", "empty", "|"}},
        {"a neighbour that moves up is handled in the same tick",
         true,
         {{"a", 0, 1, 0}, {"b", 0, -1, 0}},
         {"draw a", "draw b", "|", "update a", "removed a", "delete a", "update b", "draw b"}},
        {"without owning, a finished object stays and is drawn",
         false,
         {{"a", 0, 1, 0}},
         {"draw a", "|", "update a", "draw a", "|", "update a", "draw a"}},
        {"pass 1 draws over, pass 2 is updated and never drawn",
         true,
         {{"a", 0, -1, 1}, {"b", 0, -1, 2}},
         {"over a", "|", "update a", "update b", "over a"}},
        {"a negative delay is updated, never drawn",
         true,
         {{"a", -1, -1, 0}},
         {"|", "update a", "|", "update a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectsManager subject;
        subject.owns = c.owns;
        subject.listener = &listener;
        for (const Entry& e : c.entries) {
            auto* probe = new Probe(e.name, journal, e.lifetime);
            probe->drawPass = e.pass;
            subject.Add(probe, e.delay);
        }
        // Cleared after adding, so the listener's "added" lines stay out of the comparison.
        journal.clear();
        subject.Draw();
        const size_t frames = std::count(c.expected.begin(), c.expected.end(), "|");
        for (size_t n = 0; n < frames; ++n) {
            journal.push_back("|");
            subject.Update(0.016f);
            subject.Draw();
        }
        EXPECT_EQ(journal, c.expected);
        // Deletes whatever is left. Its lines land in the journal after the check and are cleared
        // for the next case.
        subject.Clear();
    }
}

TEST_F(ObjectsManagerTest, AddTellsTheListener) {
    // The listener hears of the object at once, even though it waits two ticks.
    manager.Add(new Probe("a", journal), 2);
    EXPECT_EQ(journal, Lines{"added a"});
}

// Clear deletes both objects even with owns false, and sends neither "removed" nor "empty".
TEST_F(ObjectsManagerTest, ClearDeletesEvenWithoutOwningAndTellsNobody) {
    manager.owns = false;
    manager.Add(new Probe("a", journal), 0);
    manager.Add(new Probe("b", journal), 5);
    journal.clear();
    manager.Clear();
    EXPECT_EQ(journal, (Lines{"delete a", "delete b"}));
    EXPECT_TRUE(manager.IsEmpty());
}

// Remove reports "removed" and "empty" but never deletes, so the test must delete a itself. A
// second Remove finds nothing and reports nothing.
TEST_F(ObjectsManagerTest, RemoveOfTheOnlyEntryHandsTheObjectBack) {
    auto* a = new Probe("a", journal);
    manager.Add(a, 0);
    journal.clear();
    EXPECT_TRUE(manager.Remove(a));
    EXPECT_EQ(journal, (Lines{"removed a", "empty"}));
    EXPECT_TRUE(manager.IsEmpty());
    journal.clear();
    EXPECT_FALSE(manager.Remove(a)) << "no longer listed";
    EXPECT_TRUE(journal.empty());
    a->Draw(); // still alive: the leak and use checkers see it through to here
    EXPECT_EQ(journal, Lines{"draw a"});
    delete a;
}

// The test deletes b itself, because Remove hands it back undeleted.
TEST_F(ObjectsManagerTest, RemoveKeepsTheOrderOfTheOthers) {
    auto* b = new Probe("b", journal);
    manager.Add(new Probe("a", journal), 0);
    manager.Add(b, 0);
    manager.Add(new Probe("c", journal), 0);
    EXPECT_TRUE(manager.Remove(b));
    journal.clear();
    manager.Draw();
    EXPECT_EQ(journal, (Lines{"draw a", "draw c"}));
    delete b;
}

// Only the owning manager deletes on destruction. kept lives on the stack after lines, so its own
// delete line comes only after the check.
TEST_F(ObjectsManagerTest, DestructionDeletesOwnedObjectsOnly) {
    Lines lines;
    Probe kept("kept", lines);
    {
        ObjectsManager owning;
        owning.owns = true;
        owning.Add(new Probe("a", lines), 0);
        ObjectsManager borrowing;
        borrowing.Add(&kept, 0);
    }
    EXPECT_EQ(lines, Lines{"delete a"});
}
