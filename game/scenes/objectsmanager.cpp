/*
 * Entries live in a vector in add order; Update advances delays and removes finished owned objects
 * in one pass, stepping the index only when nothing was erased.
 */
#include "objectsmanager.h"

#include "game/presentation/drawobject.h"

// Without `owns`, the objects are left to whoever added them.
ObjectsManager::~ObjectsManager() {
    if (owns) Clear();
}

void ObjectsManager::Add(DrawObject* object, int32_t delay) {
    m_entries.push_back(Entry{0, delay, object, delay == 0});
    if (listener) listener->OnObjectAdded(object);
}

void ObjectsManager::Update(float dt) {
    for (size_t i = 0; i < m_entries.size();) {
        Entry& entry = m_entries[i];
        // With delay 2: the first update makes ticks 1, the second makes it 2 and activates the
        // entry, and the third is the first to update the object.
        if (entry.delay > 0 && entry.ticks < entry.delay) {
            if (++entry.ticks == entry.delay) entry.active = true;
            ++i;
            continue;
        }
        DrawObject* object = entry.object;
        object->Update(dt);
        // An unowned object stays listed after it finishes until Remove takes it out.
        if (!owns || !object->IsFinished()) {
            ++i;
            continue;
        }
        // The entry that moves into this place is handled in this same update.
        if (listener) listener->OnObjectRemoved(object);
        delete object;
        Erase(i);
    }
}

void ObjectsManager::Draw() {
    for (const Entry& entry : m_entries) {
        if (!entry.active) continue;
        if (entry.object->drawPass == DrawObject::kPassNormal)
            entry.object->Draw();
        else if (entry.object->drawPass == DrawObject::kPassOver)
            entry.object->DrawOver();
    }
}

void ObjectsManager::Clear() {
    for (const Entry& entry : m_entries)
        delete entry.object;
    m_entries.clear();
}

bool ObjectsManager::Remove(DrawObject* object) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].object != object) continue;
        if (listener) listener->OnObjectRemoved(object);
        Erase(i);
        return true;
    }
    return false;
}

void ObjectsManager::Erase(size_t index) {
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Only Erase reports emptiness, so Clear empties the list without telling the listener.
    if (m_entries.empty() && listener) listener->OnListEmpty();
}
