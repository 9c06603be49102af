/*
 * Visitors handed to TWindow::ForEachChild; the ones that cover whole subtrees recurse by calling
 * ForEachChild with themselves, and a false result from Visit stops the walk.
 */
#include "windowspiders.h"

#include <algorithm>

#include "engine/script/button.h"
#include "engine/script/modalwindow.h"
#include "engine/script/window.h"
#include "engine/script/windowmanager.h"

namespace KS50 {

bool ChildrenDelete::Visit(TWindow* child) {
    // The child is removed from the parent first, so the parent no longer lists it once it is
    // destroyed; without a manager it is deleted at once.
    m_window->RemoveChild(child);
    if (m_manager)
        m_manager->SafeDestroyWindow(child);
    else
        delete child;
    return true;
}

bool GetLargest::Visit(TWindow* child) {
    const TRect rect = child->GetRect();
    m_width = std::max(m_width, rect.right);
    m_height = std::max(m_height, rect.bottom);
    return true;
}

bool TLeaveSpider::Visit(TWindow* window) {
    if (m_modal->IsTracking(window)) window->OnMouseLeave();
    window->ForEachChild(*this, false);
    return true;
}

bool TModalPoppedSpider::Visit(TWindow* window) {
    window->ForEachChild(*this, false);
    window->OnModalPopped();
    return true;
}

bool FindDefault::Visit(TWindow* window) {
    if (window->IsA(&TButton::ClassId) && window->IsActive()) {
        TButton* button = static_cast<TButton*>(window);
        // Flags are read only on active buttons, and a later match replaces an earlier one.
        if (window->GetFlags() & kWindowDefault) m_default = button;
        if (window->GetFlags() & kWindowCancel) m_cancel = button;
    }
    // Once both are found, the walk ends here, before this window's children.
    if (m_default && m_cancel) return false;
    window->ForEachChild(*this, false);
    return true;
}

bool TWindowClearFlags::Visit(TWindow* window) {
    window->SetFlags(window->GetFlags() & m_mask);
    if (m_recursive) window->ForEachChild(*this, false);
    return true;
}

bool TRadioButtonSpider::Visit(TWindow* window) {
    const bool groupStart = (window->GetFlags() & kWindowBeginGroup) != 0;
    if (m_pass == 0) {
        if (groupStart) m_groupStart = window;
        // Pass 0 stops at the button itself, so m_groupStart is the last group start at or before
        // it.
        return window != m_button;
    }
    if (!m_inGroup) {
        if (window != m_groupStart) return true;
        m_inGroup = true;
    } else if (groupStart) {
        return false;
    }
    auto* button = dynamic_cast<TButton*>(window);
    if (button && button != m_button) button->SetToggleState(false);
    return true;
}

} // namespace KS50
