#pragma once
// The engine window manager: the root screen, the stack of dialogs (each
// pushed dialog becomes a child of the one below), the focus window, the
// queue of window messages and the windows waiting for deletion. The
// platform updates and draws it once per frame.

#include <cstdint>
#include <deque>

#include "engine/base/kstring.h"
#include "engine/base/qxlinklist.h"
#include "engine/script/window.h"

namespace KS50 {

class TLuaFunction;
class TMessage;
class TModalWindow;
class TWindowScript;

class TWindowManager {
public:
    TWindowManager();
    // Destroys every window and message.
    virtual ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    // The platform's window manager; null when there is none.
    static TWindowManager* Instance();

    TWindowScript* GetWindowScript() const { return m_script; }
    // Points at the script (null detaches it), registers "XSellWindow" and
    // "SetTopModalOnly", and hands the script to the platform's task list,
    // which owns it from then on.
    void SetWindowScript(TWindowScript* script);
    // Returns the previous value.
    bool SetTranslateLabels(bool translate);
    // The top dialog, or null.
    TModalWindow* GetTopModal() const;
    TModalWindow* GetRootScreen() const { return m_root; }
    TWindow* GetFocus() const { return m_focus; }
    // The previous focus window hears nothing; true when the focus changed.
    bool SetFocus(TWindow* window);
    void Invalidate() { m_changed = true; }
    bool IsChanged() const { return m_changed; }
    void SetTopModalOnly(bool on) { m_topModalOnly = on; }
    // Takes the message; it is dispatched at the next Update.
    void QueueMessage(TMessage* message);
    // Hands the message and command to the script, which takes them.
    void OnScriptMessage(TMessage* message, TLuaFunction* command);
    // Deletes the window at the next Update; the caller has detached it.
    void SafeDestroyWindow(TWindow* window);
    // Called by every window's destructor.
    void OnWindowDestroyed(TWindow* window);

    // The dialog goes on top, as a child of the previous top, whose clock pauses.
    void PushModal(TModalWindow* modal);
    // Takes the top dialog off and destroys it (deferred).
    void PopModal();
    // Pops down to and including the dialog with the name or identifier text;
    // the root screen is never popped.
    void DoPopModal(const KString& name);
    // Pushes the root screen, sized to the viewport; answers its Activate.
    bool SetRootScreen(TModalWindow* modal);

    // Runs the platform's tasks, the messages, the top dialog's tasks and the
    // deferred deletions; false without a platform.
    bool Update(float seconds);
    // Draws the dialogs in a frame of their own.
    void Draw();
    void DrawModals(int32_t pass);
    // Pops every dialog and deletes every window and message.
    void DestroyAll();
    void RegisterWindowType(const KString& name, TWindowCreator creator);
    // Delivers the message (taking it) from its target, else the focus
    // window, else the top dialog, up the parents to the first dialog.
    void DispatchMessage(TMessage* message);

    bool m_inputBlocked = false; // mouse input is ignored while set

private:
    void ProcessMessages();
    void DeleteQueuedWindows();
    bool IsQueuedForDeletion(const TWindow* window) const;
    // Where drawing starts: the highest dialog that an opaque child covers
    // over the whole screen, else the bottom one (index into the stack).
    size_t LowestVisibleModal() const;

    TModalWindow* m_root = nullptr;
    bool m_drawingAborted = false;
    std::deque<TModalWindow*> m_modals; // the front is the top
    TQxLinkList<TWindow*> m_deletionQueue;
    bool m_topModalOnly = false;
    bool m_changed = true;
    TWindow* m_focus = nullptr;
    TWindowScript* m_script = nullptr;
    std::deque<TMessage*> m_messages;
};

} // namespace KS50
