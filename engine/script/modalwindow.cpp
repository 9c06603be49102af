/*
 * Runs a modal dialog window. It routes Enter and Escape to the default and cancel buttons, maps
 * key presses to hot-key buttons, passes mouse and focus on to a remembered focus child, and
 * handles close and web-link messages. Hot keys are stored under their ParseHotKey text, so
 * registration and lookup compare canonical forms. A set of covering windows decides the window's
 * opacity. Destruction queues a closed message that carries the window's id.
 */
#include "modalwindow.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/script/button.h"
#include "engine/script/message.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowspiders.h"

namespace KS50 {

namespace {

constexpr int32_t kEnterCode = 13, kEscapeCode = 27;
constexpr uint32_t kShiftBit = 0x1, kCtrlBit = 0x2, kAltBit = 0x4;

} // namespace

TModalWindow::TModalWindow()
    : m_tracking(std::make_unique<TQxLinkList<TWindow*>>()), m_tasks(std::make_unique<TTaskList>()),
      m_clock(TClock::Create()) {
    AddConstructionFlags(kWindowModal);
}

TWindow* TModalWindow::ClassId() {
    return reinterpret_cast<TWindow*>(&TModalWindow::ClassId);
}

TModalWindow::~TModalWindow() {
    if (TWindowManager* manager = TWindowManager::Instance())
        manager->QueueMessage(new TMessage(kModalClosed, GetIdString(), nullptr));
    m_tasks.reset();
    // From here on the tracking list is null; StopTracking and IsTracking test for that, so calls
    // made during the rest of teardown do nothing.
    m_tracking.reset();
    m_covering.clear();
    m_hotKeys.clear();
    m_clock.reset();
}

bool TModalWindow::Activate() {
    m_clock->Resume();
    return true;
}

void TModalWindow::PostChildrenInit(TWindowStyle& style) {
    FitToChildren();
    TWindow::PostChildrenInit(style);
}

bool TModalWindow::OnMessage(TMessage* message) {
    if (message->m_type == kCloseWindow) {
        // A close message without a name is declined, which leaves it to other handlers.
        if (message->m_name.IsEmpty()) return false;
        if (TWindowManager* manager = TWindowManager::Instance())
            manager->DoPopModal(message->m_name);
        return true;
    }
    // Any other message whose name starts with "http=" opens the rest of the name as a web link:
    // "http=page" opens "page".
    if (message->m_name.Find("http=", KStringFlags::Anchored, 0) != 0) return false;
    OpenWebLink(message->m_name.Mid(5));
    return true;
}

bool TModalWindow::OnMouseDown(const TPoint&) {
    TWindowManager* manager = TWindowManager::Instance();
    // Takes focus only when the focus child exists and does not already have it; returning false
    // lets the click go on to other handlers.
    if (!m_focusChild || !manager || manager->GetFocus() == m_focusChild) return false;
    manager->SetFocus(m_focusChild);
    return true;
}

bool TModalWindow::OnChar(const KString& character) {
    const int32_t code = character.IsEmpty() ? 0 : character.At(0);
    // Only Enter (13) and Escape (27) are handled; any other character is declined.
    if (code != kEnterCode && code != kEscapeCode) return false;
    FindDefault buttons;
    ForEachChild(buttons, false);
    TButton* pressed = code == kEnterCode ? buttons.m_default : buttons.m_cancel;
    if (pressed && pressed->DoAction()) return true;
    TWindowManager* manager = TWindowManager::Instance();
    TWindow* from = manager ? manager->GetFocus() : nullptr;
    // When no matching button exists, or its action declines, a default-action message goes to the
    // focused window, or to this window when nothing has focus.
    auto* message = new TMessage(kDefaultAction, KString(), from ? from : this);
    if (manager)
        manager->DispatchMessage(message);
    else
        delete message;
    return true;
}

bool TModalWindow::OnKeyDown(int32_t key, uint32_t modifiers) {
    const TWindowHost& host = GetWindowHost();
    const KString name = host.keyName ? host.keyName(key) : KString(key);
    KString text;
    if (modifiers & kShiftBit) text += "shift-";
    if (modifiers & kCtrlBit) text += "ctrl-";
    if (modifiers & kAltBit) text += "alt-";
    // With shift and ctrl held and the key named "x", the text "shift-ctrl-x" becomes
    // "shift-ctrl-X" before the lookup.
    auto found = m_hotKeys.find(ParseHotKey(text + name));
    // Both sides canonical, so that "@Enter" meets the key named "Enter".
    if (found == m_hotKeys.end()) found = m_hotKeys.find(ParseHotKey(KString("@") + name));
    if (found == m_hotKeys.end()) return false;
    TriggerHotKey(found->second);
    return true;
}

void TModalWindow::OnSetFocus(TWindow*) {
    if (!m_focusChild) return;
    if (TWindowManager* manager = TWindowManager::Instance()) manager->SetFocus(m_focusChild);
}

void TModalWindow::RegisterHotkey(const KString& key, const KString& buttonName) {
    const KString canonical = ParseHotKey(key);
    // An empty button name removes the key, and a repeated registration overwrites the old one, so
    // each canonical key names at most one button.
    if (buttonName.IsEmpty())
        m_hotKeys.erase(canonical);
    else
        m_hotKeys[canonical] = buttonName;
}

void TModalWindow::SetFocusChild(TWindow* window) {
    m_focusChild = window;
    TWindowManager* manager = TWindowManager::Instance();
    // The manager's focus moves at once only while this window holds it; otherwise OnSetFocus
    // applies the child later.
    if (window && manager && manager->GetFocus() == this) manager->SetFocus(window);
}

void TModalWindow::StartTracking(TWindow* window) {
    // The check keeps each window in the list at most once.
    if (!IsTracking(window)) m_tracking->PushBack(window);
}

void TModalWindow::StopTracking(TWindow* window) {
    if (!m_tracking) return; // the destructor has released the list
    for (auto it = m_tracking->Begin(); !(it == m_tracking->End()); ++it)
        if (*it == window) {
            m_tracking->Erase(it);
            return;
        }
}

bool TModalWindow::IsTracking(TWindow* window) const {
    if (!m_tracking) return false;
    for (auto it = m_tracking->Begin(); !(it == m_tracking->End()); ++it)
        if (*it == window) return true;
    return false;
}

void TModalWindow::SetCovering(TWindow* window, bool covers) {
    if (covers)
        m_covering.insert(window);
    else
        m_covering.erase(window);
    const uint32_t flags = GetFlags();
    // The window stays opaque while any window covers it: insert A, insert B, then erase A leaves
    // it opaque, and erasing B clears the flag.
    SetFlags(m_covering.empty() ? flags & ~kWindowOpaque : flags | kWindowOpaque);
}

void TModalWindow::TriggerHotKey(const KString& buttonName) {
    TWindow* window = FindWindow(buttonName, -1);
    // Only a button can be clicked; a missing window or any other kind is logged as an error.
    if (window && window->IsA(&TButton::ClassId)) {
        static_cast<TButton*>(window)->Click();
        return;
    }
    WriteLog(Format("ERROR: Hot key button not found. Button:'%s'", buttonName));
}

} // namespace KS50
