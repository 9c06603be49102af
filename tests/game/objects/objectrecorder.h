/*
 * Records, as text lines, the calls a scene object makes to its room listener and to its executer.
 * Both recorders push into one CallLog they hold by reference, so a single vector shows listener
 * and executer calls in the order a click made them. Listener calls about action rows log a verb
 * with the row's name and, when it is not 0, a number. Executer calls log an "exe" line and answer
 * from two switches a test can flip. The log must outlive both recorders.
 */
#pragma once
// A room and an executer that write what scene objects tell them into one
// shared log, so that tests can check the order of a whole click.

#include <cstdint>
#include <string>
#include <vector>

#include "game/objects/object.h"
#include "game/scenes/executer.h"
#include "game/scenes/objectlistener.h"

namespace testsupport {

using CallLog = std::vector<std::string>;

// A row is named by its first entry's last text ("-" for an empty row).
inline std::string RowName(const ObjectActionRow& row) {
    // An entry holds first, middle and last texts, so a row parsed from "b.c, d.e.f" is named "c".
    return row.empty() ? "-" : row[0].last;
}

class RecordingListener : public TObjectListener {
public:
    explicit RecordingListener(CallLog& sharedLog) : log(sharedLog) {}

    void OnToolsGiven(const std::vector<std::string>& ids, TObject*) override {
        std::string text = "given";
        // The ids are joined with spaces after "given", for example "given a b".
        for (const std::string& id : ids)
            text += " " + id;
        log.push_back(text);
    }
    void OnToolUseDone(TObject*, bool done) override {
        log.push_back(done ? "tooldone" : "tooldone false");
    }
    void OnObjectUsed(TObject*) override { log.push_back("used"); }
    void QueueRoomMessage(const std::string& name, int32_t delay) override {
        log.push_back("message " + name + " " + std::to_string(delay));
    }
    void OnMessagesQueued() override { log.push_back("queued"); }
    void OnLockAfterClick(const ObjectActionRow& row, int32_t, int32_t) override {
        Row("lock", row);
    }
    void OnUnlockAfterClick(const ObjectActionRow& row, int32_t, int32_t) override {
        Row("unlock", row);
    }
    void OnLockAfterTool(const ObjectActionRow& row, int32_t, int32_t) override {
        Row("lock tool", row);
    }
    void OnUnlockAfterTool(const ObjectActionRow& row, int32_t, int32_t) override {
        Row("unlock tool", row);
    }
    void OnVisibleAfterClick(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Row("visible", row, n);
    }
    void OnHideAfterClick(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Row("hide", row, n);
    }
    void OnVisibleAfterClickCf(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Row("visiblecf", row, n);
    }
    void OnHideAfterClickCf(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Row("hidecf", row, n);
    }
    void OnActivateAfterClick(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Row("activate", row, n);
    }
    void OnVisibleAfterTool(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Row("visible tool", row, n);
    }
    void OnHideAfterTool(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Row("hide tool", row, n);
    }
    void OnVisibleAfterToolCf(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Row("visiblecf tool", row, n);
    }
    void OnHideAfterToolCf(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Row("hidecf tool", row, n);
    }
    void OnActivateAfterTool(const ObjectActionRow& row, int32_t n, int32_t, int32_t) override {
        Row("activate tool", row, n);
    }
    void OnEffAfterClick(const ObjectActionRow& row, TObject*) override { Row("eff", row); }
    void OnEffAfterTool(const ObjectActionRow& row, TObject*) override { Row("eff tool", row); }
    // at(0) throws std::out_of_range on an empty name row instead of logging it.
    void OnTasks(const NameRow& row, TObject*) override { log.push_back("tasks " + row.at(0)); }
    void OnTasksR(const NameRow& row, TObject*) override { log.push_back("tasksr " + row.at(0)); }

    // This is a reference to the test's own log, which tests read directly.
    CallLog& log;

private:
    // A number of 0 is left out, so "hide c" may mean number 0; any other number gives, for
    // example, "hide c #2".
    void Row(const char* what, const ObjectActionRow& row, int32_t number = 0) {
        std::string text = std::string(what) + " " + RowName(row);
        if (number != 0) text += " #" + std::to_string(number);
        log.push_back(text);
    }
};

// Answers as the base executer unless told otherwise; logs every call.
class RecordingExecuter : public TExecuter {
public:
    explicit RecordingExecuter(CallLog& sharedLog) : log(sharedLog) {}

    // Logs the tool id and answers acceptTools, which is true unless a test clears it.
    bool CanUseTool(TObject*, const std::string& toolId) override {
        log.push_back("exe canuse " + toolId);
        return acceptTools;
    }
    // Answers takePresses, so a test can make the executer decline the press.
    bool OnObjectMouseDown(TObject*, int32_t, int32_t, TTool*) override {
        log.push_back("exe down");
        return takePresses;
    }
    bool OnObjectClicked(TObject*, int32_t, int32_t, int32_t) override {
        log.push_back("exe clicked");
        // Clicked, tool used, hover and up always answer false.
        return false;
    }
    bool OnObjectToolUsed(TObject*, int32_t, int32_t, TTool*) override {
        log.push_back("exe toolused");
        return false;
    }
    bool OnObjectHover(TObject*, int32_t, int32_t, TTool*) override {
        log.push_back("exe hover");
        return false;
    }
    bool OnObjectMouseUp(TObject*, int32_t, int32_t, TTool*) override {
        log.push_back("exe up");
        return false;
    }
    void OnObjectUpdate(TObject*, float) override { log.push_back("exe update"); }
    // Returns a fixed hint and, unlike the other calls, logs nothing.
    std::string OnObjectMessage(TObject*, int32_t, int32_t, int32_t) override { return "exe hint"; }

    CallLog& log;
    bool acceptTools = true;
    bool takePresses = true;
};

} // namespace testsupport
