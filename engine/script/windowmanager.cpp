/*
 * Keeps the dialog stack, with the top dialog at the front of m_modals, and dispatches queued
 * messages up the parent chain and into the Lua script. Window deletion is deferred to the end of
 * a frame, and the visible dialogs are drawn from the lowest one up. Each frame runs Update
 * (platform tasks, messages, the top dialog's tasks, then deletions) and then Draw.
 */
#include "windowmanager.h"

#include <cinttypes>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/tasklist.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "engine/script/message.h"
#include "engine/script/modalwindow.h"
#include "engine/script/scriptbinding.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowscript.h"
#include "engine/script/windowspiders.h"
#include "engine/script/xsellwindow.h"

namespace KS50 {

namespace {

// The platform owns the one window manager; it registers itself here.
TWindowManager* g_instance = nullptr;

KString PointerText(const void* pointer) {
    if (!pointer) return "[null]";
    return KString::Printf("[%" PRIxPTR "]", reinterpret_cast<uintptr_t>(pointer));
}

bool IsWithin(const TWindow* window, const TWindow* ancestor) {
    for (; window; window = window->GetParent())
        if (window == ancestor) return true;
    return false;
}

// Each dialog from the top one up through its parents.
template <class F> void ForEachModalUpward(TWindow* top, F&& visit) {
    for (TWindow* w = top; w; w = w->GetParent())
        if (auto* modal = dynamic_cast<TModalWindow*>(w)) visit(*modal);
}

} // namespace

TWindowManager::TWindowManager() {
    g_instance = this;
}

TWindowManager::~TWindowManager() {
    DestroyAll();
    // Clears the global only while it still points here, so a manager made after this one stays
    // registered.
    if (g_instance == this) g_instance = nullptr;
}

TWindowManager* TWindowManager::Instance() {
    return g_instance;
}

void TWindowManager::SetWindowScript(TWindowScript* script) {
    m_script = script;
    // A null script only clears the pointer. Otherwise the top dialog becomes the script's parent,
    // SetTopModalOnly is bound into Lua, and the script joins the platform task list.
    if (!script) return;
    script->RegisterWindowType("XSellWindow", &TXSellWindow::ClassId);
    if (TModalWindow* top = GetTopModal()) script->PushParent(top);
    binding::BindMember(script->GetLuaState(), "SetTopModalOnly", this,
                        &TWindowManager::SetTopModalOnly);
    if (TTaskList* tasks = PlatformTasks()) tasks->Add(script);
}

bool TWindowManager::SetTranslateLabels(bool translate) {
    if (!m_script) return false;
    const bool previous = m_script->m_translateLabels;
    m_script->m_translateLabels = translate;
    return previous;
}

TModalWindow* TWindowManager::GetTopModal() const {
    return m_modals.empty() ? nullptr : m_modals.front();
}

bool TWindowManager::SetFocus(TWindow* window) {
    TWindow* previous = m_focus;
    m_focus = window;
    if (window) window->OnSetFocus(previous);
    return previous != window;
}

void TWindowManager::QueueMessage(TMessage* message) {
    m_messages.push_back(message);
}

void TWindowManager::OnScriptMessage(TMessage* message, TLuaFunction* command) {
    if (m_script) {
        m_script->DeliverMessage(message, command);
        return;
    }
    WriteLog(KString("TWindowManager::OnScriptMessage dumps message") + PointerText(message) +
             " command" + PointerText(command) + " without processing [no script]");
    delete message;
    delete command;
}

void TWindowManager::SafeDestroyWindow(TWindow* window) {
    // A second call only logs, but the message and tracking cleanup below still run.
    if (IsQueuedForDeletion(window))
        WriteLog(
            KString::Printf("Warning:: Calling SafeDestroyWindow twice on the same window[%p:%s]",
                            static_cast<void*>(window), window->GetName().CStr()));
    else
        m_deletionQueue.PushBack(window);
    // Messages aimed at the window or any descendant lose their target, so dispatch falls back to
    // focus or the top dialog.
    for (TMessage* message : m_messages)
        if (IsWithin(message->m_target, window)) message->m_target = nullptr;
    ForEachModalUpward(GetTopModal(),
                       [window](TModalWindow& modal) { modal.StopTracking(window); });
}

void TWindowManager::OnWindowDestroyed(TWindow* window) {
    if (m_focus == window) m_focus = nullptr;
    ForEachModalUpward(GetTopModal(),
                       [window](TModalWindow& modal) { modal.StopTracking(window); });
    // Unlike the tracking loop, this stops at the first non-dialog ancestor.
    for (TWindow* w = GetTopModal(); w; w = w->GetParent()) {
        auto* modal = dynamic_cast<TModalWindow*>(w);
        if (!modal) break;
        if (modal->GetFocusChild() == window) modal->SetFocusChild(nullptr);
    }
}

// ---- the dialog stack

void TWindowManager::PushModal(TModalWindow* modal) {
    // Tracked windows of the old top that have a modal parent get OnMouseLeave before the new
    // dialog covers them; the loop walks a copy of the tracking list.
    TModalWindow* top = GetTopModal();
    if (top) {
        const TQxLinkList<TWindow*> tracked(top->GetTracking());
        for (auto it = tracked.Begin(); !(it == tracked.End()); ++it)
            if ((*it)->GetModalParent()) (*it)->OnMouseLeave();
    }
    m_modals.push_front(modal);
    if (top) {
        top->AddChild(modal, false);
        top->GetClock()->Pause();
    }
    SetFocus(modal);
    if (m_script) m_script->ResetParentStack(modal);
    modal->Activate();
    if (modal->GetWidth() == 0 && modal->GetParent())
        modal->SetSize(modal->GetParent()->GetWidth(), modal->GetParent()->GetHeight());
    Invalidate();
}

void TWindowManager::PopModal() {
    if (m_modals.empty()) return;
    TModalWindow* top = m_modals.front();
    if (TWindow* parent = top->GetParent()) parent->RemoveChild(top);
    // Only queued here: DeleteQueuedWindows frees it later in the frame.
    SafeDestroyWindow(top);
    m_modals.pop_front();
    if (top == m_root) m_root = nullptr;
    top->DestroyTasks();
    TModalWindow* next = GetTopModal();
    if (m_script) m_script->ResetParentStack(next);
    if (next) SetFocus(next);
    TModalPoppedSpider popped;
    top->ForEachChild(popped, false);
    Invalidate();
    // Tells DrawModals to stop, since a draw in progress may still be walking the popped dialog.
    m_drawingAborted = true;
}

// Searches the top dialog and its parents by name or id string, then pops until the match itself
// is popped. With A (root), B and C on top, DoPopModal("B") pops C then B. The root is refused.
// The top's clock resumes even when nothing matched.
void TWindowManager::DoPopModal(const KString& name) {
    TWindow* match = nullptr;
    for (TWindow* w = GetTopModal(); w && !match; w = w->GetParent())
        if (w->GetName() == name || w->GetIdString() == name) match = w;
    if (match && match == m_root) {
        WriteLog(Format("DoPopModal: refused to pop the root screen '%s'", name));
        match = nullptr;
    }
    if (match) {
        TModalWindow* popped = nullptr;
        while (popped != match && !m_modals.empty()) {
            popped = GetTopModal();
            PopModal();
        }
    }
    if (TModalWindow* top = GetTopModal()) top->GetClock()->Resume();
}

bool TWindowManager::SetRootScreen(TModalWindow* modal) {
    m_root = modal;
    PushModal(modal);
    const TRenderer* renderer = TRenderer::Existing();
    const TRect viewport = renderer ? renderer->GetViewport() : TRect{};
    modal->SetSize(viewport.Width(), viewport.Height());
    return modal->Activate();
}

// ---- frames

bool TWindowManager::Update(float) {
    // Without a platform task list nothing runs and the result is false. Deletions come last, so
    // windows queued this frame are freed after all other work.
    TTaskList* tasks = PlatformTasks();
    if (!tasks) return false;
    tasks->Run(0);
    ProcessMessages();
    if (TModalWindow* top = GetTopModal()) top->RunTasks(0);
    DeleteQueuedWindows();
    return true;
}

void TWindowManager::ProcessMessages() {
    while (!m_messages.empty()) {
        TMessage* message = m_messages.front();
        m_messages.pop_front();
        DispatchMessage(message);
    }
}

// Windows on the chain get the message as queued; only a dialog's focus child gets a Lua wrapper's
// inner message.
void TWindowManager::DispatchMessage(TMessage* message) {
    TMessage* handling = message;
    if (message->IsA(TLuaMessageWrapper::ClassId()))
        if (TMessage* inner = static_cast<TLuaMessageWrapper*>(message)->GetMessage())
            handling = inner;
    // kQuitNow reaches no window: it is deleted and the host's quit gets exit code 0.
    if (message->m_type == kQuitNow) {
        delete message;
        if (GetWindowHost().quit) GetWindowHost().quit(0);
        return;
    }
    TWindow* target = message->m_target ? message->m_target : m_focus;
    if (!target) target = GetTopModal();
    // The first window whose OnMessage returns true consumes it. The walk ends at the first
    // kWindowModal window, whose focus child may take the message; otherwise the script gets it.
    // If no window takes it and there is no modal ancestor, it is deleted.
    for (TWindow* w = target; w; w = w->GetParent()) {
        if (w->OnMessage(message)) {
            delete message;
            return;
        }
        if (!(w->GetFlags() & kWindowModal)) continue;
        auto* modal = dynamic_cast<TModalWindow*>(w);
        TWindow* focusChild = modal ? modal->GetFocusChild() : nullptr;
        if (focusChild && focusChild->OnMessage(handling))
            delete message;
        else
            OnScriptMessage(message, nullptr);
        return;
    }
    delete message;
}

bool TWindowManager::IsQueuedForDeletion(const TWindow* window) const {
    for (auto it = m_deletionQueue.Begin(); !(it == m_deletionQueue.End()); ++it)
        if (*it == window) return true;
    return false;
}

void TWindowManager::DeleteQueuedWindows() {
    if (m_deletionQueue.IsEmpty()) return;
    // Destructors may queue more windows; those wait for the next round.
    std::vector<TWindow*> doomed;
    for (auto it = m_deletionQueue.Begin(); !(it == m_deletionQueue.End()); ++it)
        doomed.push_back(*it);
    for (TWindow* window : doomed) {
        delete window;
        for (auto it = m_deletionQueue.Begin(); !(it == m_deletionQueue.End()); ++it)
            if (*it == window) {
                m_deletionQueue.Erase(it);
                break;
            }
    }
    Invalidate();
}

void TWindowManager::Draw() {
    // Reset again after the pass-1 tasks, since they may pop a dialog and set it, so this frame
    // still draws.
    m_drawingAborted = false;
    TModalWindow* top = GetTopModal();
    if (!top) return;
    if (TRendererImpl::IsDeviceReady()) {
        if (TTaskList* tasks = PlatformTasks()) tasks->Run(1);
        top->RunTasks(1);
    }
    m_drawingAborted = false;
    TRenderer* renderer = TRenderer::Existing();
    if (!renderer || !renderer->BeginDraw()) return;
    renderer->ClearZBuffer(1.0f);
    m_changed = false;
    DrawModals(0);
    renderer->EndDraw(true);
}

// Index, counting from the top at 0, of the first opaque dialog covering the root screen's
// rectangle; dialogs below it are hidden. Without one, it is the bottom index. Needs a non-empty
// stack.
size_t TWindowManager::LowestVisibleModal() const {
    const TRect screen = m_root ? m_root->GetAbsoluteRect() : TRect{};
    for (size_t i = 0; i < m_modals.size(); ++i)
        if ((m_modals[i]->GetFlags() & kWindowOpaque) &&
            RectContains(m_modals[i]->GetAbsoluteRect(), screen))
            return i;
    return m_modals.size() - 1;
}

void TWindowManager::DrawModals(int32_t pass) {
    if (m_drawingAborted || !PlatformTasks() || m_modals.empty() || !TRendererImpl::IsDeviceReady())
        return;
    // Pass 2, or top-only mode, draws just the top dialog.
    if (pass == 2 || m_topModalOnly) {
        m_modals.front()->DrawTree(pass);
        return;
    }
    // Draws upward so upper dialogs land on lower ones; with index 1 lowest visible, it draws 1
    // then 0. Passes other than 0 skip the top, and a lost device or a pop mid-draw stops the
    // loop.
    for (size_t i = LowestVisibleModal() + 1; i-- > 0;) {
        if (i == 0 && pass != 0) break;
        m_modals[i]->DrawTree(pass);
        if (!TRendererImpl::IsDeviceReady() || m_drawingAborted) break;
    }
}

void TWindowManager::DestroyAll() {
    // Pops every dialog, root included, then deletes queued windows until destructors stop queuing
    // more.
    while (!m_modals.empty())
        PopModal();
    while (!m_deletionQueue.IsEmpty())
        DeleteQueuedWindows();
    for (TMessage* message : m_messages)
        delete message;
    m_messages.clear();
}

void TWindowManager::RegisterWindowType(const KString& name, TWindowCreator creator) {
    if (m_script) m_script->RegisterWindowType(name, creator);
}

} // namespace KS50
