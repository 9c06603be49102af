#include "game/ui/mywindowmanager.h"

#include <algorithm>

#include "engine/base/log.h"

using namespace KS50;

namespace {

std::unique_ptr<TMyWindowManager> g_instance;

bool IsIn(const std::vector<TMyWindow*>& list, const TMyWindow* window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

// Takes the first occurrence out; false when the list does not hold it.
bool TakeOut(std::vector<TMyWindow*>& list, const TMyWindow* window) {
    const auto found = std::find(list.begin(), list.end(), window);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

bool HoldsOrAncestor(const std::vector<TMyWindow*>& list, const TMyWindow* window) {
    for (const TMyWindow* top : list)
        if (top == window || top->IsDescendant(window)) return true;
    return false;
}

} // namespace

TMyWindowManager* TMyWindowManager::Instance() {
    if (!g_instance) g_instance = std::make_unique<TMyWindowManager>();
    return g_instance.get();
}

// The manager stays reachable while it deletes its windows: a window may
// take another out of the lists as it goes.
void TMyWindowManager::FreeInstance() {
    delete g_instance.get();
    (void)g_instance.release();
}

// Delayed dialogs belong to their makers unless flagged; a screen still
// waiting for the fader's midpoint is in no list, so it is deleted here too.
// Each window leaves its list before it is deleted.
TMyWindowManager::~TMyWindowManager() {
    if (m_incoming && !IsIn(m_screens, m_incoming)) delete m_incoming;
    for (std::vector<TMyWindow*>* list : {&m_screens, &m_dialogs})
        while (!list->empty()) {
            TMyWindow* window = list->front();
            list->erase(list->begin());
            delete window;
        }
    for (TMyWindow* window : m_delayedDialogs)
        if (window->m_deleteOnClose) delete window;
}

// ---- faders and screens

void TMyWindowManager::OnFaderMiddle(TFader*) {
    TMyWindow* incoming = m_incoming;
    TMyWindow* outgoing = m_outgoing;
    m_incoming = m_outgoing = nullptr;
    SwapScreens(incoming, outgoing, true);
}

void TMyWindowManager::OnFaderEnd(TFader*) {
    m_activeFader = nullptr;
}

void TMyWindowManager::AddFader(TFader* fader) {
    m_faders.emplace_back(fader);
}

void TMyWindowManager::ShowScreen(TMyWindow* window, bool closeCurrent, int fader) {
    ReplaceScreen(window, closeCurrent ? GetTopScreen() : nullptr, fader);
}

void TMyWindowManager::ReplaceScreen(TMyWindow* window, TMyWindow* outgoing, int fader) {
    if (IsIn(m_screens, window) || window == m_incoming) return;
    // Asked again before the midpoint, the newer screen takes the place of
    // the one still waiting, which was never shown. The old screen stays: it
    // may be the caller.
    if (fader != 0 && m_incoming) DropIncoming();
    if (fader == 0) return SwapScreens(window, outgoing, false);
    // The caller counted on the fader to hide and delete the old screen, so
    // without it the swap is its midpoint, at once.
    if (fader < 0 || fader > FaderCount()) {
        WriteLog(KString::Printf("TMyWindowManager::ShowScreen: there is no fader %d; the "
                                 "screen changes at once",
                                 fader));
        return SwapScreens(window, outgoing, true);
    }
    m_activeFader = m_faders[fader - 1].get();
    m_incoming = window;
    m_outgoing = outgoing;
    m_activeFader->m_listener = this;
    m_activeFader->Start();
}

void TMyWindowManager::DropIncoming() {
    TMyWindow* dropped = m_incoming;
    m_incoming = nullptr;
    if (dropped->m_deleteOnClose) delete dropped;
}

// Without a fader the outgoing screen is handed back to the caller as it is;
// at a fader's midpoint it is hidden, and deleted when flagged. The screens
// above it were opened over it and are the manager's: they close either way.
void TMyWindowManager::SwapScreens(TMyWindow* incoming, TMyWindow* outgoing, bool faded) {
    if (outgoing) CloseScreensAbove(outgoing);
    if (incoming) m_screens.push_back(incoming);
    if (outgoing && faded) outgoing->Hide();
    if (incoming) incoming->Show();
    if (outgoing) Remove(outgoing);
    if (outgoing && faded && outgoing->m_deleteOnClose) delete outgoing;
    ForgetHoverIfGone();
}

void TMyWindowManager::AddDialog(TMyWindow* window) {
    if (window->IsShowDelayOver()) {
        if (IsIn(m_dialogs, window)) return;
        window->Show();
        m_dialogs.push_back(window);
    } else if (!IsIn(m_delayedDialogs, window)) {
        m_delayedDialogs.push_back(window);
    }
}

TMyWindow* TMyWindowManager::CloseById(int32_t id) {
    TMyWindow* window = FindWindow(id);
    return window ? Remove(window) : nullptr;
}

void TMyWindowManager::CloseAndDelete(int32_t id) {
    delete CloseById(id);
}

TMyWindow* TMyWindowManager::Remove(TMyWindow* window) {
    if (!TakeOut(m_screens, window) && !TakeOut(m_dialogs, window))
        TakeOut(m_delayedDialogs, window);
    return window;
}

void TMyWindowManager::NotifyAll() {
    for (TMyWindow* window : m_screens)
        window->OnDeviceReset();
    for (TMyWindow* window : m_dialogs)
        window->OnDeviceReset();
}

TMyWindow* TMyWindowManager::FindWindow(int32_t id) const {
    for (const std::vector<TMyWindow*>* list : {&m_screens, &m_dialogs, &m_delayedDialogs})
        for (TMyWindow* window : *list)
            if (window->m_windowId == id) return window;
    return nullptr;
}

bool TMyWindowManager::Contains(const TMyWindow* window, bool includeDelayed) const {
    return HoldsOrAncestor(m_screens, window) || HoldsOrAncestor(m_dialogs, window) ||
           (includeDelayed && HoldsOrAncestor(m_delayedDialogs, window));
}

TMyWindow* TMyWindowManager::GetTopScreen() const {
    return m_screens.empty() ? nullptr : m_screens.back();
}

TMyWindow* TMyWindowManager::GetTopModal() const {
    for (auto dialog = m_dialogs.rbegin(); dialog != m_dialogs.rend(); ++dialog)
        if ((*dialog)->m_visible && !(*dialog)->m_disabled && (*dialog)->m_alpha > 0.0f)
            return *dialog;
    return nullptr;
}

TMyWindow* TMyWindowManager::WindowAt(int x, int y, int& localX, int& localY) const {
    if (TMyWindow* modal = GetTopModal()) return modal->HitTestTree(x, y, localX, localY);
    for (auto screen = m_screens.rbegin(); screen != m_screens.rend(); ++screen)
        if (TMyWindow* hit = (*screen)->HitTestTree(x, y, localX, localY)) return hit;
    return nullptr;
}

// ---- frames

void TMyWindowManager::Update(float dt) {
    // Snapshots: a window may open or close others while it updates, so each
    // one is checked to be still listed before it is asked.
    const std::vector<TMyWindow*> screens(m_screens.rbegin(), m_screens.rend());
    for (TMyWindow* screen : screens)
        if (IsIn(m_screens, screen) && screen->Update(dt)) CloseClosed(screen);
    const std::vector<TMyWindow*> delayed(m_delayedDialogs.rbegin(), m_delayedDialogs.rend());
    for (TMyWindow* dialog : delayed) {
        if (!IsIn(m_delayedDialogs, dialog) || !dialog->UpdateShowDelay(dt)) continue;
        TakeOut(m_delayedDialogs, dialog);
        AddDialog(dialog);
    }
    const std::vector<TMyWindow*> dialogs(m_dialogs);
    for (TMyWindow* dialog : dialogs)
        if (IsIn(m_dialogs, dialog) && (dialog->m_managerFlags & 1) && dialog->Update(dt))
            CloseClosed(dialog);
    if (m_activeFader) m_activeFader->Update(dt);
}

void TMyWindowManager::Draw() {
    for (const std::vector<TMyWindow*>* list : {&m_screens, &m_dialogs})
        for (TMyWindow* window : *list)
            if (window->m_drawnByParent) window->Draw();
    if (m_activeFader) m_activeFader->Draw();
}

void TMyWindowManager::CloseClosed(TMyWindow* window) {
    Remove(window);
    window->Hide();
    ForgetHoverIfGone();
    if (window->m_deleteOnClose) delete window;
}

// The top first; a window may take others out as it is hidden.
void TMyWindowManager::CloseScreensAbove(const TMyWindow* screen) {
    const auto at = std::find(m_screens.begin(), m_screens.end(), screen);
    if (at == m_screens.end()) return;
    const std::vector<TMyWindow*> above(at + 1, m_screens.end());
    for (auto window = above.rbegin(); window != above.rend(); ++window)
        if (IsIn(m_screens, *window)) CloseClosed(*window);
}

// ---- input

void TMyWindowManager::OnEvent(const TPlatformEvent& event) {
    switch (event.type) {
    case TEventType::LeftButtonDown:
        OnMouseDown(event.x, event.y, kLeftButton);
        break;
    case TEventType::OtherButton:
        if (event.param == TButtonParam::RightDown) OnMouseDown(event.x, event.y, kRightButton);
        if (event.param == TButtonParam::RightUp) OnMouseUp(event.x, event.y, kRightButton);
        break;
    case TEventType::LeftButtonUp:
        OnMouseUp(event.x, event.y, kLeftButton);
        break;
    case TEventType::MouseMove:
        OnMouseMove(event.x, event.y);
        break;
    case TEventType::KeyDown:
        OnKeyDown(event.param);
        break;
    case TEventType::KeyUp:
        OnKeyUp(event.param);
        break;
    case TEventType::Character:
        OnChar(event.param);
        break;
    default:
        break;
    }
}

bool TMyWindowManager::OnMouseDown(int x, int y, int button) {
    int localX = 0, localY = 0;
    TMyWindow* window = WindowAt(x, y, localX, localY);
    m_heldButtons = button;
    m_pressed = window;
    if (window) window->OnMouseDown(localX, localY, button);
    return true;
}

bool TMyWindowManager::OnMouseMove(int x, int y) {
    if (m_heldButtons)
        OnDrag(x, y, m_heldButtons);
    else
        TrackHover(x, y);
    return true;
}

bool TMyWindowManager::OnMouseUp(int x, int y, int button) {
    TMyWindow* noted = nullptr;
    if (m_pressed && (m_heldButtons & button)) {
        if (Contains(m_pressed, false)) noted = m_pressed;
        m_heldButtons &= ~button;
        if (!m_heldButtons) m_pressed = nullptr;
    } else {
        m_heldButtons &= ~button;
    }
    // Only the window's own position is taken off, not its ancestors'.
    if (noted) noted->OnMouseUp(x - noted->m_x, y - noted->m_y, button);
    TrackHover(x, y);
    return true;
}

// While a button is held only the pressed window can be hovered.
bool TMyWindowManager::OnDrag(int x, int y, int buttons) {
    m_lastMouseX = x;
    m_lastMouseY = y;
    if (m_hover && m_hover != m_pressed) LeaveHover();
    if (m_pressed && !Contains(m_pressed, false)) m_pressed = nullptr;
    if (m_pressed) {
        int32_t screenX = 0, screenY = 0;
        m_pressed->GetScreenPosition(screenX, screenY);
        m_pressed->OnMouseDrag(x - screenX, y - screenY, buttons);
    }
    int localX = 0, localY = 0;
    TMyWindow* under = WindowAt(x, y, localX, localY);
    if (m_pressed && under == m_pressed) {
        if (!m_hover) EnterHover(m_pressed);
    } else if (m_hover) {
        LeaveHover();
    }
    return true;
}

void TMyWindowManager::OnKeyUp(int key) {
    TMyWindow* target = GetTopModal();
    if (!target) target = GetTopScreen();
    if (target) target->OnKeyUp(key);
}

void TMyWindowManager::OnKeyDown(int key) {
    TMyWindow* target = GetTopModal();
    if (!target) target = GetTopScreen();
    if (target) target->OnKeyDown(key);
}

void TMyWindowManager::OnChar(int character) {
    TMyWindow* target = GetTopModal();
    if (!target) target = GetTopScreen();
    if (target) target->OnChar(character);
}

void TMyWindowManager::TrackHover(int x, int y) {
    const bool moved = x != m_lastMouseX || y != m_lastMouseY;
    m_lastMouseX = x;
    m_lastMouseY = y;
    int localX = 0, localY = 0;
    TMyWindow* window = WindowAt(x, y, localX, localY);
    if (window != m_hover) {
        LeaveHover();
        if (!window) return;
        EnterHover(window);
        window->OnMouseMove(localX, localY);
    } else if (moved && window) {
        window->OnMouseMove(localX, localY);
    }
}

void TMyWindowManager::LeaveHover() {
    TMyWindow* old = m_hover;
    m_hover = nullptr;
    if (!old || !Contains(old, false)) return;
    old->m_hover = false;
    old->OnMouseLeave();
    if (old->m_handCursor) old->SetHandCursor(false);
}

void TMyWindowManager::EnterHover(TMyWindow* window) {
    m_hover = window;
    window->m_hover = true;
    window->OnMouseEnter();
    if (window->m_handCursor) window->SetHandCursor(true);
}

void TMyWindowManager::ForgetHoverIfGone() {
    if (m_hover && !Contains(m_hover, false)) m_hover = nullptr;
}
