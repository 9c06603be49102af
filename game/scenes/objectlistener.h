/*
 * Every callback has a default body that ignores its arguments, so a listener overrides only what
 * it needs, and the protected destructor stops anyone deleting a listener through this base.
 * Action callbacks come in after-click and after-tool pairs, with Cf variants of the visible and
 * hide pairs; TRoom overrides most of them to pass each event on to its owner.
 */
#pragma once
// What a room hears from its scene objects: clicks, tool uses, actions and
// tasks. Every operation is empty here; rooms implement those they need.

#include <cstdint>
#include <string>
#include <vector>

#include "game/objects/objectrecords.h"

class TObject;

class TObjectListener {
public:
    // Objects never call it.
    virtual void OnObjectText(const std::string& text) { (void)text; }
    virtual void OnToolsGiven(const std::vector<std::string>& toolIds, TObject* object) {
        (void)toolIds, (void)object;
    }
    // TRoom ignores `done`: it asks the owner to release the tool and then follows the object's
    // after-tool targets, and does nothing for a null object.
    virtual void OnToolUseDone(TObject* object, bool done) { (void)object, (void)done; }
    // TRoom turns a use into navigation along the object's click targets; a null object is
    // ignored.
    virtual void OnObjectUsed(TObject* object) { (void)object; }
    // TRoom posts this as a room message carrying the same name and delay.
    virtual void QueueRoomMessage(const std::string& name, int32_t delay) {
        (void)name, (void)delay;
    }
    virtual void OnMessagesQueued() {}
    virtual void OnUnlockAfterClick(const ObjectActionRow& row, int32_t x, int32_t y) {
        Ignore(row, x, y);
    }
    virtual void OnUnlockAfterTool(const ObjectActionRow& row, int32_t x, int32_t y) {
        Ignore(row, x, y);
    }
    virtual void OnLockAfterClick(const ObjectActionRow& row, int32_t x, int32_t y) {
        Ignore(row, x, y);
    }
    virtual void OnLockAfterTool(const ObjectActionRow& row, int32_t x, int32_t y) {
        Ignore(row, x, y);
    }
    // `number` is the 1-based click or tool-use number.
    virtual void OnActivateAfterClick(const ObjectActionRow& row, int32_t number, int32_t x,
                                      int32_t y) {
        // The number goes last here, after the coordinates, unlike in the signature.
        Ignore(row, x, y, number);
    }
    virtual void OnActivateAfterTool(const ObjectActionRow& row, int32_t number, int32_t x,
                                     int32_t y) {
        Ignore(row, x, y, number);
    }
    virtual void OnVisibleAfterClick(const ObjectActionRow& row, int32_t number, int32_t x,
                                     int32_t y) {
        Ignore(row, x, y, number);
    }
    virtual void OnVisibleAfterTool(const ObjectActionRow& row, int32_t number, int32_t x,
                                    int32_t y) {
        Ignore(row, x, y, number);
    }
    virtual void OnHideAfterClick(const ObjectActionRow& row, int32_t number, int32_t x,
                                  int32_t y) {
        Ignore(row, x, y, number);
    }
    virtual void OnHideAfterTool(const ObjectActionRow& row, int32_t number, int32_t x, int32_t y) {
        Ignore(row, x, y, number);
    }
    virtual void OnVisibleAfterClickCf(const ObjectActionRow& row, int32_t number, int32_t x,
                                       int32_t y) {
        Ignore(row, x, y, number);
    }
    virtual void OnVisibleAfterToolCf(const ObjectActionRow& row, int32_t number, int32_t x,
                                      int32_t y) {
        Ignore(row, x, y, number);
    }
    virtual void OnHideAfterClickCf(const ObjectActionRow& row, int32_t number, int32_t x,
                                    int32_t y) {
        Ignore(row, x, y, number);
    }
    virtual void OnHideAfterToolCf(const ObjectActionRow& row, int32_t number, int32_t x,
                                   int32_t y) {
        Ignore(row, x, y, number);
    }
    // TRoom does not override the two effect callbacks, so in a room these rows are dropped here.
    virtual void OnEffAfterTool(const ObjectActionRow& row, TObject* object) {
        (void)row, (void)object;
    }
    virtual void OnEffAfterClick(const ObjectActionRow& row, TObject* object) {
        (void)row, (void)object;
    }
    // Objects never call it.
    virtual void OnSignal() {}
    virtual void OnTasks(const NameRow& row, TObject* object) { (void)row, (void)object; }
    virtual void OnTasksR(const NameRow& row, TObject* object) { (void)row, (void)object; }

protected:
    // Non-virtual and protected: listeners are never destroyed through this type.
    ~TObjectListener() = default;

private:
    // Swallows its arguments so the default bodies raise no unused-parameter warnings; the
    // callbacks without a number leave the last argument at 0.
    static void Ignore(const ObjectActionRow&, int32_t, int32_t, int32_t = 0) {}
};
