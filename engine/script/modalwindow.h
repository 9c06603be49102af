#pragma once
// A dialog: a window on the window manager's modal stack with its own clock
// and task list for its windows' animations (paused while another dialog is
// on top), a focus child, the windows tracking the mouse inside it, the
// children that cover it, and hot keys that press its buttons.

#include <map>
#include <memory>
#include <set>

#include "engine/base/clock.h"
#include "engine/base/tasklist.h"
#include "engine/script/window.h"

namespace KS50 {

// The canonical form of a hot-key text: lower case, modifiers as "shift-",
// "ctrl-", "alt-" in that order (or a leading "@" for any modifiers), and a
// key of one character in upper case. "Ctrl-S" and "control-s" give "ctrl-S".
KString ParseHotKey(const KString& text);

class TModalWindow : public TWindow {
public:
    TModalWindow();

    // Cannot make a dialog without its script.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TModalWindow"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TModalWindow::ClassId || TWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    // Tells the script with a modal-closed message named by the identifier.
    ~TModalWindow() override;
    // Resumes the dialog's clock.
    bool Activate() override;
    // A dialog always grows to hold its children.
    void PostChildrenInit(TWindowStyle& style) override;
    // Closes dialogs for a named close message; opens web links named "http=...".
    bool OnMessage(TMessage* message) override;
    bool OnMouseDown(const TPoint& point) override;
    // Enter and Escape press the default and cancel buttons, else deliver a
    // default-action message from the focus window.
    bool OnChar(const KString& character) override;
    // Presses the button of a registered hot key.
    bool OnKeyDown(int32_t key, uint32_t modifiers) override;
    void OnSetFocus(TWindow* previous) override;
    // An empty button name removes the key.
    virtual void RegisterHotkey(const KString& key, const KString& buttonName);

    TWindow* GetFocusChild() const { return m_focusChild; }
    // Passes the focus on when this dialog has it.
    void SetFocusChild(TWindow* window);
    void StartTracking(TWindow* window);
    void StopTracking(TWindow* window);
    bool IsTracking(TWindow* window) const;
    const TQxLinkList<TWindow*>& GetTracking() const { return *m_tracking; }
    // Keeps the opaque flag set while some child covers the dialog.
    void SetCovering(TWindow* window, bool covers);
    void AddTask(TTask* task) { m_tasks->Add(task); }
    void RunTasks(int32_t pass) { m_tasks->Run(pass); }
    void DestroyTasks() { m_tasks->DestroyAll(); }
    std::shared_ptr<TClock> GetClock() const { return m_clock; }
    // Clicks the named button below the dialog; logs when there is none.
    void TriggerHotKey(const KString& buttonName);

private:
    std::unique_ptr<TQxLinkList<TWindow*>> m_tracking;
    std::unique_ptr<TTaskList> m_tasks;
    TWindow* m_focusChild = nullptr;
    std::set<TWindow*> m_covering;
    std::shared_ptr<TClock> m_clock;
    std::map<KString, KString> m_hotKeys;
};

} // namespace KS50
