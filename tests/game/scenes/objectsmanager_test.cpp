#include "game/scenes/objectsmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/presentation/drawobject.h"

namespace {

// Writes every call it gets into a shared journal.
class Probe : public DrawObject {
public:
    Probe(std::string name, std::vector<std::string>& journal, int lifetime = -1)
        : m_name(std::move(name)), m_journal(journal), m_lifetime(lifetime) {}
    ~Probe() override { m_journal.push_back("delete " + m_name); }

    void Draw() override { m_journal.push_back("draw " + m_name); }
    void DrawOver() override { m_journal.push_back("over " + m_name); }
    bool Update(float) override {
        m_journal.push_back("update " + m_name);
        if (m_lifetime > 0 && --m_lifetime == 0) finished = true;
        return finished;
    }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
    int m_lifetime; // updates until finished; -1 never
};

class JournalListener : public ObjectsManagerListener {
public:
    explicit JournalListener(std::vector<std::string>& journal) : m_journal(journal) {}
    void OnObjectAdded(DrawObject*) override { m_journal.push_back("added"); }
    void OnObjectRemoved(DrawObject*) override { m_journal.push_back("removed"); }
    void OnListEmpty() override { m_journal.push_back("empty"); }

private:
    std::vector<std::string>& m_journal;
};

class ObjectsManagerTest : public testing::Test {
protected:
    void SetUp() override {
        manager.owns = true;
        manager.listener = &listener;
    }
    // One update and one draw, returning what they did.
    std::vector<std::string> Frame() {
        journal.clear();
        manager.Update(0.016f);
        manager.Draw();
        return journal;
    }

    std::vector<std::string> journal;
    JournalListener listener{journal};
    ObjectsManager manager;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(ObjectsManagerTest, DelayZeroIsDrawnAtOnceAndUpdatedNextTick) {
    manager.Add(new Probe("a", journal), 0);
    EXPECT_EQ(journal, Lines{"added"});
    journal.clear();
    manager.Draw();
    EXPECT_EQ(journal, Lines{"draw a"});
    EXPECT_EQ(Frame(), (Lines{"update a", "draw a"}));
}

TEST_F(ObjectsManagerTest, DelayedEntryIsActivatedWithoutAnUpdate) {
    manager.Add(new Probe("a", journal), 2);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(Frame(), Lines{"draw a"}) << "the second update activates it";
    EXPECT_EQ(Frame(), (Lines{"update a", "draw a"})) << "first updated on the third";
}

TEST_F(ObjectsManagerTest, NegativeDelayIsUpdatedButNeverDrawn) {
    manager.Add(new Probe("a", journal), -1);
    EXPECT_EQ(Frame(), Lines{"update a"});
    EXPECT_EQ(Frame(), Lines{"update a"});
}

TEST_F(ObjectsManagerTest, DrawPassSelectsTheOperation) {
    auto* over = new Probe("over", journal);
    over->drawPass = DrawObject::kPassOver;
    auto* other = new Probe("other", journal);
    other->drawPass = 2;
    manager.Add(new Probe("normal", journal), 0);
    manager.Add(over, 0);
    manager.Add(other, 0);
    EXPECT_EQ(Frame(),
              (Lines{"update normal", "update over", "update other", "draw normal", "over over"}));
}

TEST_F(ObjectsManagerTest, FinishedNeighboursGoInOneTickThenTheListIsEmpty) {
    manager.Add(new Probe("a", journal, 1), 0);
    manager.Add(new Probe("b", journal, 1), 0);
    EXPECT_EQ(Frame(), (Lines{"update a", "removed", "delete a", "update b", "removed", "delete b",
                              "empty"}));
    EXPECT_TRUE(manager.IsEmpty());
}

TEST_F(ObjectsManagerTest, WithoutOwningFinishedObjectsStay) {
    manager.owns = false;
    manager.Add(new Probe("a", journal, 1), 0);
    EXPECT_EQ(Frame(), (Lines{"update a", "draw a"}));
    EXPECT_EQ(Frame(), (Lines{"update a", "draw a"}));
    journal.clear();
    manager.Clear();
    EXPECT_EQ(journal, Lines{"delete a"}) << "Clear deletes and tells nobody";
    EXPECT_TRUE(manager.IsEmpty());
}

TEST_F(ObjectsManagerTest, RemoveHandsTheObjectBack) {
    auto* a = new Probe("a", journal);
    manager.Add(a, 0);
    journal.clear();
    EXPECT_TRUE(manager.Remove(a));
    EXPECT_EQ(journal, (Lines{"removed", "empty"}));
    EXPECT_FALSE(manager.Remove(a));
    delete a;
}

TEST_F(ObjectsManagerTest, DestructionDeletesOwnedObjects) {
    std::vector<std::string> lines;
    {
        ObjectsManager owning;
        owning.owns = true;
        owning.Add(new Probe("a", lines), 0);
    }
    EXPECT_EQ(lines, Lines{"delete a"});
}
