#pragma once
// What a room hands to the application shell that hosts it: room changes,
// released tools, the actions its objects ask for, tasks, directions, a
// finished level and its per-frame call. The shell decides what each means.

#include <cstdint>
#include <string>

#include "game/objects/objectrecords.h"

class Layout_t;
class TGameSpace;
class TObject;
class TRoom;

class TRoomOwner {
public:
    virtual void GoToRoom(const std::string& roomName, TRoom* from, int32_t mode) = 0;
    virtual void GoToXoRoom(const std::string& roomName, TRoom* from) = 0;
    virtual void OnItemFound(TObject* object, TRoom* room) = 0;
    virtual void OnRoomLeft(TGameSpace* space) = 0;
    // Both arguments are the object's "releasetoolafteruse".
    virtual void ReleaseTool(int32_t count, int32_t again) = 0;
    // The objects' after-click and after-tool actions, as the room hears them.
    virtual void OnUnlockAfterClick(const ObjectActionRow& row, int32_t x, int32_t y) = 0;
    virtual void OnUnlockAfterTool(const ObjectActionRow& row, int32_t x, int32_t y) = 0;
    virtual void OnLockAfterClick(const ObjectActionRow& row, int32_t x, int32_t y) = 0;
    virtual void OnLockAfterTool(const ObjectActionRow& row, int32_t x, int32_t y) = 0;
    virtual void OnActivateAfterClick(const ObjectActionRow& row, int32_t number, int32_t x,
                                      int32_t y) = 0;
    virtual void OnActivateAfterTool(const ObjectActionRow& row, int32_t number, int32_t x,
                                     int32_t y) = 0;
    virtual void OnVisibleAfterClick(const ObjectActionRow& row, int32_t number, int32_t x,
                                     int32_t y) = 0;
    virtual void OnVisibleAfterTool(const ObjectActionRow& row, int32_t number, int32_t x,
                                    int32_t y) = 0;
    virtual void OnHideAfterClick(const ObjectActionRow& row, int32_t number, int32_t x,
                                  int32_t y) = 0;
    virtual void OnHideAfterTool(const ObjectActionRow& row, int32_t number, int32_t x,
                                 int32_t y) = 0;
    virtual void OnVisibleAfterClickCf(const ObjectActionRow& row, int32_t number, int32_t x,
                                       int32_t y) = 0;
    virtual void OnVisibleAfterToolCf(const ObjectActionRow& row, int32_t number, int32_t x,
                                      int32_t y) = 0;
    virtual void OnHideAfterClickCf(const ObjectActionRow& row, int32_t number, int32_t x,
                                    int32_t y) = 0;
    virtual void OnHideAfterToolCf(const ObjectActionRow& row, int32_t number, int32_t x,
                                   int32_t y) = 0;
    virtual void OnForwardTwo(int32_t first, int32_t second) = 0;
    virtual void OnForwardOne(int32_t value) = 0;
    virtual void OnRoomEntered() = 0;
    virtual void OnNotify(int32_t value) = 0;
    // `object` is null for the room's own "tasksshow" row at entry.
    virtual void OnTasks(const NameRow& row, TObject* object) = 0;
    virtual void OnDirections(const NameRow& row) = 0;
    virtual void OnTasksR(const NameRow& row, TObject* object) = 0;
    virtual void OnLevelComplete(Layout_t* layout) = 0;
    virtual void OnLayoutPairRemoved(Layout_t* layout) = 0;
    virtual void OnRoomUpdate(TGameSpace* space) = 0;

protected:
    ~TRoomOwner() = default;
};
