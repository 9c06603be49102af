#pragma once
// The running drawable objects of a room, board or screen: each starts after a
// delay counted in updates, is updated and drawn in the order it was added,
// and, when the manager owns its objects, is deleted once it has finished.

#include <cstddef>
#include <cstdint>
#include <vector>

class DrawObject;

class ObjectsManagerListener {
public:
    virtual void OnObjectAdded(DrawObject* object) { (void)object; }
    // Before a finished object is deleted, and when one is taken out by Remove.
    virtual void OnObjectRemoved(DrawObject* object) { (void)object; }
    // The list has just become empty through Update or Remove.
    virtual void OnListEmpty() {}

protected:
    ~ObjectsManagerListener() = default;
};

class ObjectsManager {
public:
    ObjectsManager() = default;
    ~ObjectsManager();
    ObjectsManager(const ObjectsManager&) = delete;
    ObjectsManager& operator=(const ObjectsManager&) = delete;

    // Appends the object; with delay 0 it is drawn at once, else after that
    // many updates, and it is first updated in the update after that.
    void Add(DrawObject* object, int32_t delay);
    void Update(float dt);
    // Active entries in order: pass 0 with Draw, pass 1 with DrawOver.
    void Draw();
    // Deletes every object, whatever `owns` says; no listener call.
    void Clear();
    // Takes the object out without deleting it; false when it is not listed.
    bool Remove(DrawObject* object);
    bool IsEmpty() const { return m_entries.empty(); }
    size_t Count() const { return m_entries.size(); }

    bool owns = false;
    ObjectsManagerListener* listener = nullptr;

private:
    struct Entry {
        int32_t ticks = 0;
        int32_t delay = 0;
        DrawObject* object = nullptr;
        bool active = false;
    };
    void Erase(size_t index);

    std::vector<Entry> m_entries;
};
