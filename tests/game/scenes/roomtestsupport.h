/*
 * Declares helpers shared by the room tests. RecordingOwner overrides the owner callbacks and
 * turns each call, except room updates, into one text line in calls, kept in call order, so a test
 * can compare the whole sequence with a list of strings. Action rows and name rows are flattened
 * with Join. SoundLog has no fields, because its log lives in the source file.
 */
#pragma once
// A room owner that writes down every call it gets, and the game sounds
// played meanwhile, for the room tests.

#include <string>
#include <vector>

#include "game/objects/objectrecords.h"
#include "game/scenes/roomowner.h"

namespace roomtest {

// Names are joined with commas and no spaces.
std::string Join(const NameRow& row);
// Each entry becomes first.middle.last, and entries are separated by commas.
std::string Join(const ObjectActionRow& row);

class RecordingOwner : public TRoomOwner {
public:
    // The note holds the room name and the mode, but not the room pointer.
    void GoToRoom(const std::string& roomName, TRoom*, int32_t mode) override {
        Note("GoToRoom " + roomName + " " + std::to_string(mode));
    }
    void GoToXoRoom(const std::string& roomName, TRoom*) override {
        Note("GoToXoRoom " + roomName);
    }
    void OnItemFound(TObject*, TRoom*) override { Note("OnItemFound"); }
    void OnRoomLeft(TGameSpace*) override { Note("OnRoomLeft"); }
    // Both counts go into the note, in the order given.
    void ReleaseTool(int32_t count, int32_t again) override {
        Note("ReleaseTool " + std::to_string(count) + " " + std::to_string(again));
    }
    void OnUnlockAfterClick(const ObjectActionRow& row, int32_t, int32_t) override {
        Note("unlock " + Join(row));
    }
    void OnUnlockAfterTool(const ObjectActionRow& row, int32_t, int32_t) override {
        Note("unlock tool " + Join(row));
    }
    void OnLockAfterClick(const ObjectActionRow& row, int32_t, int32_t) override {
        Note("lock " + Join(row));
    }
    void OnLockAfterTool(const ObjectActionRow& row, int32_t, int32_t) override {
        Note("lock tool " + Join(row));
    }
    // The click forms of activate, visible and hide keep the number n in the note. Their tool
    // forms drop it and add "tool".
    void OnActivateAfterClick(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Note("activate " + Join(row) + " " + std::to_string(n));
    }
    void OnActivateAfterTool(const ObjectActionRow& row, int32_t, int32_t, int32_t) override {
        Note("activate tool " + Join(row));
    }
    void OnVisibleAfterClick(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Note("visible " + Join(row) + " " + std::to_string(n));
    }
    void OnVisibleAfterTool(const ObjectActionRow& row, int32_t, int32_t, int32_t) override {
        Note("visible tool " + Join(row));
    }
    void OnHideAfterClick(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Note("hide " + Join(row) + " " + std::to_string(n));
    }
    void OnHideAfterTool(const ObjectActionRow& row, int32_t, int32_t, int32_t) override {
        Note("hide tool " + Join(row));
    }
    // The cf forms are noted with "cf" and drop every number.
    void OnVisibleAfterClickCf(const ObjectActionRow& row, int32_t, int32_t, int32_t) override {
        Note("visible cf " + Join(row));
    }
    void OnVisibleAfterToolCf(const ObjectActionRow& row, int32_t, int32_t, int32_t) override {
        Note("visible cf tool " + Join(row));
    }
    void OnHideAfterClickCf(const ObjectActionRow& row, int32_t, int32_t, int32_t) override {
        Note("hide cf " + Join(row));
    }
    void OnHideAfterToolCf(const ObjectActionRow& row, int32_t, int32_t, int32_t) override {
        Note("hide cf tool " + Join(row));
    }
    void OnForwardTwo(int32_t a, int32_t b) override {
        Note("OnForwardTwo " + std::to_string(a) + " " + std::to_string(b));
    }
    void OnForwardOne(int32_t a) override { Note("OnForwardOne " + std::to_string(a)); }
    void OnRoomEntered() override { Note("OnRoomEntered"); }
    void OnNotify(int32_t value) override { Note("OnNotify " + std::to_string(value)); }
    void OnTasks(const NameRow& row, TObject* object) override {
        // " object" is added only when a non-null object is passed.
        Note(std::string("OnTasks ") + Join(row) + (object ? " object" : ""));
    }
    void OnDirections(const NameRow& row) override { Note("OnDirections " + Join(row)); }
    void OnTasksR(const NameRow& row, TObject*) override { Note("OnTasksR " + Join(row)); }
    void OnLevelComplete(Layout_t*) override { Note("OnLevelComplete"); }
    void OnLayoutPairRemoved(Layout_t*) override { Note("OnLayoutPairRemoved"); }
    // Room updates are only counted, so they never appear in calls.
    void OnRoomUpdate(TGameSpace*) override { ++updates; }

    void Note(const std::string& call) { calls.push_back(call); }

    // One line per noted call, in the order the owner received them.
    std::vector<std::string> calls;
    int updates = 0;
};

// Game sounds played while it lives.
class SoundLog {
public:
    SoundLog();
    ~SoundLog();
    // Returns the sounds played since the last Take and empties the log.
    std::vector<std::string> Take();
};

} // namespace roomtest
