#pragma once
// Visitors over a window's children (TWindow::ForEachChild).

#include <cstdint>

namespace KS50 {

class TButton;
class TModalWindow;
class TWindow;
class TWindowManager;

class TWindowSpider {
public:
    virtual ~TWindowSpider() = default;
    // False stops the walk.
    virtual bool Visit(TWindow* window) = 0;
};

// Removes each child from the window and hands it to the deferred deletion.
class ChildrenDelete : public TWindowSpider {
public:
    ChildrenDelete(TWindow* window, TWindowManager* manager)
        : m_window(window), m_manager(manager) {}
    bool Visit(TWindow* child) override;

private:
    TWindow* m_window;
    TWindowManager* m_manager;
};

// Raises the size to each child's right and bottom edge.
class GetLargest : public TWindowSpider {
public:
    GetLargest(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    bool Visit(TWindow* child) override;

    int32_t m_width, m_height;
};

// Tells the windows that the dialog tracks that the mouse left, whole subtrees.
class TLeaveSpider : public TWindowSpider {
public:
    explicit TLeaveSpider(TModalWindow* modal) : m_modal(modal) {}
    bool Visit(TWindow* window) override;

private:
    TModalWindow* m_modal;
};

// Calls OnModalPopped on every window of the subtrees, children first.
class TModalPoppedSpider : public TWindowSpider {
public:
    bool Visit(TWindow* window) override;
};

// Finds the active default and cancel buttons of a dialog.
class FindDefault : public TWindowSpider {
public:
    bool Visit(TWindow* window) override;

    TButton* m_default = nullptr;
    TButton* m_cancel = nullptr;
};

// Switches off the other buttons of a radio button's group, walking the
// parent's children in creation order twice: pass 0 finds the last group
// start up to the button, pass 1 switches off from there to the next start.
class TRadioButtonSpider : public TWindowSpider {
public:
    explicit TRadioButtonSpider(TButton* button) : m_button(button) {}
    bool Visit(TWindow* window) override;

    int32_t m_pass = 0;
    bool m_inGroup = false;
    TWindow* m_groupStart = nullptr;
    TButton* m_button;
};

// ANDs the flags of the visited windows (and their subtrees when recursive).
class TWindowClearFlags : public TWindowSpider {
public:
    TWindowClearFlags(uint32_t mask, bool recursive) : m_mask(mask), m_recursive(recursive) {}
    bool Visit(TWindow* window) override;

private:
    uint32_t m_mask;
    bool m_recursive;
};

} // namespace KS50
