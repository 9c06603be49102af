/*
 * Keeps each window's rectangle in its parent's coordinates and owns its children as raw pointers
 * in a linked list that the destructor deletes. The nearest ancestor with the modal flag holds the
 * shared state: which windows cover it, which track the mouse, and the task list that runs
 * animations on its clock. Adding, removing, resizing, hiding and destroying a window each report
 * back to that dialog. Drawing recurses from a window through its non-modal children inside the
 * renderer's clip and viewport stacks.
 */
#include "window.h"

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/script/modalwindow.h"
#include "engine/script/screen.h"
#include "engine/script/windowanim.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowspiders.h"

namespace KS50 {

namespace {

// Identifiers count windows from 0 over the whole run.
int32_t g_nextWindowId = 0;

TWindow* CreateWindow() {
    return new TWindow();
}

void InvalidateWindows() {
    if (TWindowManager* manager = TWindowManager::Instance()) manager->Invalidate();
}

bool IsEmptyRect(const TRect& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

} // namespace

bool RectContains(const TRect& outer, const TRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

TWindow* CallWindowCreator(TWindowCreator identity) {
    if (!identity) return nullptr;
    TWindow* made = identity();
    // An identity that answers its own address marks a class with no default creator, so null
    // comes back.
    return made == reinterpret_cast<TWindow*>(identity) ? nullptr : made;
}

TWindow::TWindow() : m_children(std::make_unique<TQxLinkList<TWindow*>>()), m_id(g_nextWindowId++) {
    // The identifier's low byte goes into the top flag byte, which is fixed: id 0x1A5 puts
    // 0xA5000000 there.
    m_flags = kWindowEnabled | kWindowVisible | (static_cast<uint32_t>(m_id & 0xFF) << 24);
}

TWindow* TWindow::ClassId() {
    return CreateWindow();
}

TWindow::~TWindow() {
    if (m_anim) m_anim->ForgetWindow();
    InvalidateWindows();
    // The dialog is told before the children go, while m_parent still leads to it.
    if (TModalWindow* modal = GetModalParent()) modal->SetCovering(this, false);
    for (auto it = m_children->Begin(); !(it == m_children->End()); ++it)
        delete *it;
    m_children->Clear();
    if (TWindowManager* manager = TWindowManager::Instance()) manager->OnWindowDestroyed(this);
}

bool TWindow::AddChild(TWindow* child, bool activate) {
    bool present = false;
    for (auto it = m_children->Begin(); !(it == m_children->End()); ++it)
        present = present || *it == child;
    if (!present) {
        m_children->PushFront(child);
        child->m_parent = this;
    }
    // Setting the same size again makes the child check, now that it has a parent, whether it
    // covers its dialog.
    child->SetSize(child->GetWidth(), child->GetHeight());
    if (!activate || child->Activate()) return true;
    RemoveChild(child);
    // After a failed Activate the child is destroyed through the manager when one exists;
    // otherwise it is deleted at once.
    if (TWindowManager* manager = TWindowManager::Instance())
        manager->SafeDestroyWindow(child);
    else
        delete child;
    return false;
}

bool TWindow::RemoveChild(TWindow* child) {
    for (auto it = m_children->Begin(); !(it == m_children->End()); ++it) {
        if (*it != child) continue;
        InvalidateWindows();
        // The dialog is looked up before m_parent is cleared, because GetModalParent walks
        // m_parent.
        if (TModalWindow* modal = child->GetModalParent()) {
            modal->StopTracking(child);
            modal->SetCovering(child, false);
        }
        child->m_parent = nullptr;
        m_children->Erase(it);
        break;
    }
    // Callers never read the result; the base answers false, as designed.
    return false;
}

void TWindow::TrackMouse(bool on) {
    TModalWindow* modal = GetModalParent();
    if (!modal) return;
    if (on)
        modal->StartTracking(this);
    else
        modal->StopTracking(this);
}

// ---- geometry

TRect TWindow::GetAbsoluteRect() const {
    TRect rect = GetRect();
    // Example: a child at (5,5)-(15,15) inside a root-level parent whose left and top are 100 and
    // 20 gives (105,25)-(115,35).
    for (const TWindow* w = m_parent; w; w = w->m_parent) {
        rect.left += w->m_left;
        rect.right += w->m_left;
        rect.top += w->m_top;
        rect.bottom += w->m_top;
    }
    return rect;
}

TPoint TWindow::ScreenToLocal(TPoint point) const {
    const TRect rect = GetAbsoluteRect();
    return {point.x - rect.left, point.y - rect.top};
}

TRect TWindow::GetVisibleRect() const {
    TRect rect = GetAbsoluteRect();
    if (IsA(&TScreen::ClassId)) return rect;
    const TWindow* outer = m_parent;
    // A dialog, or a window without a parent, is cut by the root screen instead. The recursion
    // ends at a screen, which answers its rectangle uncut.
    if (!outer || (m_flags & kWindowModal)) {
        TWindowManager* manager = TWindowManager::Instance();
        outer = manager ? manager->GetRootScreen() : nullptr;
    }
    if (outer && outer != this) rect.Intersect(rect, outer->GetVisibleRect());
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    return rect;
}

void TWindow::MoveTo(int32_t x, int32_t y) {
    const int32_t width = GetWidth(), height = GetHeight();
    m_left = x;
    m_top = y;
    // The sum is taken in 64 bits and then clamped, so a position near the int32 limit cannot
    // overflow the right or bottom edge.
    m_right = ClampedCoordinate(int64_t{x} + width);
    m_bottom = ClampedCoordinate(int64_t{y} + height);
    InvalidateWindows();
}

void TWindow::SetSize(int32_t width, int32_t height) {
    m_right = ClampedCoordinate(int64_t{m_left} + width);
    m_bottom = ClampedCoordinate(int64_t{m_top} + height);
    InvalidateWindows();
    UpdateCovering();
}

void TWindow::FitToChildren() {
    GetLargest largest(GetWidth(), GetHeight());
    ForEachChild(largest, false);
    SetSize(largest.m_width, largest.m_height);
}

bool TWindow::Covers(const TModalWindow& modal) const {
    return (m_flags & kWindowOpaque) && RectContains(GetVisibleRect(), modal.GetAbsoluteRect());
}

void TWindow::UpdateCovering() {
    if (TModalWindow* modal = GetModalParent()) modal->SetCovering(this, Covers(*modal));
}

// ---- tree

TWindow* TWindow::SetParent(TWindow* parent) {
    TWindow* previous = m_parent;
    m_parent = parent;
    return previous;
}

void TWindow::DeleteChildren() {
    ChildrenDelete spider(this, TWindowManager::Instance());
    ForEachChild(spider, false);
}

void TWindow::ForEachChild(TWindowSpider& spider, bool reverse) {
    auto it = reverse ? m_children->RBegin() : m_children->Begin();
    const auto end = reverse ? m_children->REnd() : m_children->End();
    while (!(it == end)) {
        TWindow* child = *it;
        ++it;
        if (!spider.Visit(child)) return;
    }
}

TWindow* TWindow::FindWindow(const KString& name, int32_t depth) {
    if (m_name == name) return this;
    // A negative depth never reaches 0 on the way down, so -1 searches the whole subtree.
    if (depth == 0) return nullptr;
    for (auto it = m_children->Begin(); !(it == m_children->End()); ++it)
        if (TWindow* found = (*it)->FindWindow(name, depth - 1)) return found;
    return nullptr;
}

TModalWindow* TWindow::GetModalParent() const {
    for (TWindow* w = m_parent; w; w = w->m_parent)
        if (w->m_flags & kWindowModal) return dynamic_cast<TModalWindow*>(w);
    return nullptr;
}

bool TWindow::IsActive() const {
    constexpr uint32_t kBoth = kWindowEnabled | kWindowVisible;
    for (const TWindow* w = this; w; w = w->m_parent) {
        const bool both = (w->m_flags & kBoth) == kBoth;
        // Windows above the nearest dialog are not checked. A chain with no modal window from this
        // window up to the root is never active.
        if (w->m_flags & kWindowModal) return both;
        if (!both) return false;
    }
    return false;
}

// ---- flags and identity

void TWindow::SetFlags(uint32_t flags) {
    const bool wasActive = IsActive();
    // Example: with flags 0xA5000300, passing 0x00000300 logs 0xA5000000 as a fixed change but
    // keeps 0xA5 in the top byte. A caller that starts from GetFlags keeps those bits and logs
    // nothing.
    const uint32_t fixedChange = (flags ^ m_flags) & ~kChangeableWindowFlags;
    if (fixedChange)
        WriteLog(KString::Printf("Warning: SetFlags[%p:%s] will ignore your attempt to change "
                                 "these unchangeable flags: %08x",
                                 static_cast<void*>(this), m_name.CStr(), fixedChange));
    const uint32_t old = m_flags;
    m_flags = (m_flags & ~kChangeableWindowFlags) | (flags & kChangeableWindowFlags);
    if (m_flags != old) OnFlagsChanged();
    if ((m_flags ^ old) & kWindowVisible) InvalidateWindows();
    UpdateCovering();
    // Activity was read before the change, so only a window that drops out of the active state is
    // made to leave.
    if (wasActive && !IsActive()) LeaveAfterDeactivation();
}

void TWindow::LeaveAfterDeactivation() {
    TModalWindow* modal = GetModalParent();
    if (!modal)
        if (TWindowManager* manager = TWindowManager::Instance())
            modal = dynamic_cast<TModalWindow*>(manager->GetTopModal());
    if (!modal) return;
    TLeaveSpider leave(modal);
    ForEachChild(leave, false);
    if (modal->IsTracking(this)) OnMouseLeave();
}

KString TWindow::GetIdString() const {
    return KString::Printf("%8x", static_cast<unsigned>(m_id));
}

// ---- animation

TWindowAnim* TWindow::GetAnim() {
    if (m_anim) return m_anim;
    // A dialog animates on its own clock; other windows use the nearest dialog's clock and get no
    // animation outside a dialog.
    TModalWindow* modal = dynamic_cast<TModalWindow*>(this);
    if (!modal) modal = GetModalParent();
    if (!modal) return nullptr;
    m_anim = new TWindowAnim(this, modal->GetClock());
    modal->AddTask(m_anim);
    return m_anim;
}

void TWindow::SetAnimTiming(int32_t delay, int32_t mode) {
    if (TWindowAnim* anim = GetAnim()) anim->Schedule(delay, mode);
}

// ---- drawing

bool TWindow::DrawTree(int32_t pass) {
    if (!(m_flags & kWindowVisible)) return false;
    TRenderer* renderer = TRenderer::Existing();
    if (!renderer) return false;
    const TRect absolute = GetAbsoluteRect();
    TRect clip;
    clip.Intersect(renderer->GetClipRect(), absolute);
    // A visible window whose clip is empty answers true without drawing.
    if (IsEmptyRect(clip)) return true;
    const bool ownViewport = absolute.right != 0;
    if (ownViewport) renderer->PushViewport(absolute);
    renderer->PushClipRect(clip);
    Draw();
    // Children are drawn from the back of the list, so the front, where AddChild puts new
    // children, is drawn last and lands on top; dialogs among them are skipped here.
    for (auto it = m_children->RBegin(); !(it == m_children->REnd()); ++it)
        if (!((*it)->m_flags & kWindowModal)) (*it)->DrawTree(pass);
    DrawOverChildren();
    if (ownViewport) renderer->PopViewport();
    renderer->PopClipRect();
    return true;
}

} // namespace KS50
