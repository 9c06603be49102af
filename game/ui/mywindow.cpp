/*
 * Implements the window tree: a container owns a list of child windows, and each window draws,
 * hit-tests and routes input through that list. Coordinates are relative to the parent, so each
 * step down the tree either subtracts the parent's position (hit tests) or lends it as a draw
 * offset (drawing). Later children are drawn on top and tested first, which BringToFront relies
 * on. Mouse handlers notify the listener, play named sounds and forward to the parent as the
 * forwarding bits ask.
 */
#include "game/ui/mywindow.h"

#include <algorithm>

#include "game/presentation/soundsystem.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mywindowlistener.h"

namespace {

constexpr int32_t kForwardMove = 1, kForwardDown = 2, kForwardUp = 4;

void PlayIfNamed(const std::string& sound) {
    if (!sound.empty()) PlayGameSound(sound);
}

} // namespace

// ---- TMyWindowContainer

TMyWindowContainer::~TMyWindowContainer() {
    // Each child's own destructor deletes its children in turn, so the whole subtree goes; a
    // hovered container also puts the cursor back to the default.
    for (TMyWindow* child : m_children)
        delete child;
    if (m_hover) TGameCursors::Instance()->SetDefault();
}

bool TMyWindowContainer::Update(float dt) {
    for (TMyWindow* child : m_children)
        child->Update(dt);
    return m_closed;
}

float TMyWindowContainer::GetParentAlpha() {
    // Example: a parent with alpha 0.5 under a root grandparent with alpha 0.8 gives 1 * 0.8 * 0.5
    // = 0.4.
    return m_parent ? m_parent->GetParentAlpha() * m_parent->m_alpha : 1.0f;
}

bool TMyWindowContainer::UpdateShowDelay(float dt) {
    if (m_showDelay > 0.0f) {
        m_showDelay -= dt;
        // The clamp matters because IsShowDelayOver tests for exactly 0, so a delay of 0.1 with a
        // step of 0.25 must land on 0, not -0.15.
        if (m_showDelay < 0.0f) m_showDelay = 0.0f;
    }
    return IsShowDelayOver();
}

void TMyWindowContainer::OnDeviceReset() {
    for (TMyWindow* child : m_children)
        child->OnDeviceReset();
}

void TMyWindowContainer::UnloadImages() {
    for (TMyWindow* child : m_children)
        child->UnloadImages();
}

void TMyWindowContainer::AddChild(TMyWindow* child) {
    if (std::find(m_children.begin(), m_children.end(), child) != m_children.end()) return;
    m_children.push_back(child);
    child->m_parent = this;
}

void TMyWindowContainer::RemoveChild(TMyWindow* child) {
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) return;
    m_children.erase(found);
    child->m_parent = nullptr;
}

void TMyWindowContainer::RemoveAllChildren(bool deleteThem, bool recursive) {
    while (!m_children.empty()) {
        TMyWindow* child = m_children.front();
        // The child leaves the list before anything else happens to it, so the loop always works
        // on the current front and ends when the list is empty.
        m_children.erase(m_children.begin());
        child->m_parent = nullptr;
        // Recursion empties the child's subtree first, so with deleteThem the grandchildren are
        // deleted before their parent.
        if (recursive) child->RemoveAllChildren(deleteThem, true);
        if (deleteThem) delete child;
    }
}

TMyWindow* TMyWindowContainer::FindChild(const std::string& name) const {
    for (TMyWindow* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

TMyWindow* TMyWindowContainer::FindChildById(int32_t id) const {
    for (TMyWindow* child : m_children)
        if (child->m_windowId == id) return child;
    return nullptr;
}

void TMyWindowContainer::SetDisabledAll(bool disabled) {
    for (TMyWindow* child : m_children) {
        child->m_disabled = disabled;
        child->SetDisabledAll(disabled);
    }
}

bool TMyWindowContainer::IsDescendant(const TMyWindow* window) const {
    for (const TMyWindow* child : m_children)
        if (child == window || child->IsDescendant(window)) return true;
    return false;
}

void TMyWindowContainer::GetScreenPosition(int32_t& x, int32_t& y) const {
    x = y = 0;
    // Walks up through m_parent, so a window at (5, 5) in a root parent at (100, 40) reports (105,
    // 45).
    for (const TMyWindowContainer* window = this; window; window = window->m_parent) {
        x += window->m_x;
        y += window->m_y;
    }
}

// ---- TMyWindow

TMyWindow::TMyWindow(TMyWindowContainer* parent) {
    if (parent) parent->AddChild(this);
}

void TMyWindow::Draw() {
    if (!m_visible) return;
    DrawSelf();
    for (TMyWindow* child : m_children) {
        if (!child->m_drawnByParent) continue;
        // Only this window's own position is lent, and it is cleared once the child has drawn, so
        // the offset is nonzero only during this call.
        child->m_drawOffsetX = child->m_absolute ? 0 : m_x;
        child->m_drawOffsetY = child->m_absolute ? 0 : m_y;
        child->Draw();
        child->m_drawOffsetX = child->m_drawOffsetY = 0;
    }
    DrawOver();
}

void TMyWindow::OnMouseDown(int x, int y, int button) {
    if (m_listener) m_listener->OnMouseDown(this, x, y, button);
    PlayIfNamed(m_downSound);
    const TGameCursors* cursors = TGameCursors::Instance();
    // The parent receives the cursor position reported by TGameCursors rather than this handler's
    // x and y.
    if ((m_forwardToParent & kForwardDown) && m_parent)
        ParentWindow()->OnMouseDown(cursors->GetMouseX(), cursors->GetMouseY(), button);
}

void TMyWindow::OnMouseMove(int x, int y) {
    if (m_listener) m_listener->OnMouseMove(this, x, y);
    const TGameCursors* cursors = TGameCursors::Instance();
    if ((m_forwardToParent & kForwardMove) && m_parent)
        ParentWindow()->OnMouseMove(cursors->GetMouseX(), cursors->GetMouseY());
}

void TMyWindow::OnMouseUp(int x, int y, int button) {
    if (m_listener) m_listener->OnMouseUp(this, x, y, button);
    const TGameCursors* cursors = TGameCursors::Instance();
    if ((m_forwardToParent & kForwardUp) && m_parent)
        ParentWindow()->OnMouseUp(cursors->GetMouseX(), cursors->GetMouseY(), button);
}

void TMyWindow::OnMouseEnter() {
    m_hover = true;
    PlayIfNamed(m_enterSound);
    if (m_listener) m_listener->OnMouseEnter(this);
}

void TMyWindow::OnMouseLeave() {
    m_hover = false;
    PlayIfNamed(m_leaveSound);
    if (m_listener) m_listener->OnMouseLeave(this);
}

void TMyWindow::SetHandCursor(bool on) {
    if (on)
        TGameCursors::Instance()->SetCursor("hand");
    else
        TGameCursors::Instance()->SetDefault();
}

void TMyWindow::OnShow() {
    for (TMyWindow* child : m_children)
        child->OnShow();
}

void TMyWindow::OnHide() {
    for (TMyWindow* child : m_children)
        child->OnHide();
}

void TMyWindow::Show() {
    SetVisible(true);
    OnShow();
}

void TMyWindow::Hide() {
    SetVisible(false);
    OnHide();
}

bool TMyWindow::OnKeyDown(int key) {
    for (TMyWindow* child : m_children)
        if (child->OnKeyDown(key)) return true;
    return false;
}

bool TMyWindow::OnKeyUp(int key) {
    for (TMyWindow* child : m_children)
        if (child->OnKeyUp(key)) return true;
    return false;
}

void TMyWindow::OnChar(int character) {
    for (TMyWindow* child : m_children)
        child->OnChar(character);
}

bool TMyWindow::Contains(int x, int y) {
    // Half-open: with m_x 10 and width 5, x from 10 to 14 is inside.
    return m_x <= x && x < m_x + m_width && m_y <= y && y < m_y + m_height;
}

bool TMyWindow::HitTest(int x, int y) {
    // HitTestLocal gets the point in this window's own coordinates.
    return Contains(x, y) && HitTestLocal(x - m_x, y - m_y);
}

void TMyWindow::MoveBy(int dx, int dy) {
    m_x += dx;
    m_y += dy;
}

void TMyWindow::SetGeometry(int x, int y, int w, int h) {
    m_x = x;
    m_y = y;
    m_width = w;
    m_height = h;
}

void TMyWindow::LeaveChildren(int x, int y) {
    for (TMyWindow* child : m_children) {
        // Children live in this window's coordinates, hence the subtraction; a child that is not
        // hovered, or is still under the point, is skipped.
        if (!child->m_hover || child->HitTest(x - m_x, y - m_y)) continue;
        child->m_hover = false;
        child->OnMouseLeave();
        if (child->m_handCursor) child->SetHandCursor(false);
    }
}

void TMyWindow::BringToFront() {
    if (!m_parent) return;
    std::vector<TMyWindow*>& siblings = m_parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    siblings.push_back(this);
}

void TMyWindow::SetVisible(bool visible) {
    m_visible = visible;
    if (!visible) m_hover = false;
}

TMyWindow* TMyWindow::HitTestTree(int x, int y, int& localX, int& localY) {
    // Reverse order matches the drawing, so the child drawn last is tested first. Hidden or fully
    // transparent children are skipped along with their whole subtrees.
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child) {
        if (!(*child)->m_visible || (*child)->m_alpha == 0.0f) continue;
        if (TMyWindow* hit = (*child)->HitTestTree(x - m_x, y - m_y, localX, localY)) return hit;
    }
    // A window is hit only when none of its children took the point.
    if (!AcceptsHitHere(x, y) || !HitTest(x, y)) return nullptr;
    localX = x - m_x;
    localY = y - m_y;
    return this;
}

TMyWindow* TMyWindow::ParentWindow() const {
    return static_cast<TMyWindow*>(m_parent);
}

bool TMyWindow::AcceptsHitHere(int x, int y) {
    // A listener replaces the visibility and alpha test entirely, and receives the point in local
    // coordinates.
    if (m_listener) return m_listener->AcceptsHit(this, x - m_x, y - m_y);
    return m_visible && m_alpha > 0.0f;
}
